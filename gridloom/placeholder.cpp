// Placeholder until the maze package's first source lands.
