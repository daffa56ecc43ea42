// Placeholder until the game's first module lands.
