// Plugins: the unit an application is assembled from. A plugin is a type with a name and a build
// step, or a plain function taking the app. Groups hold plugins in order, with replaceable
// settings.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class App;

class Plugin {
  public:
    virtual ~Plugin() = default;
    virtual void build(App& app) = 0;
    // Defaults to the type's name.
    virtual std::string name() const;
    // A unique plugin may be added once per app.
    virtual bool is_unique() const { return true; }
    virtual bool ready(App&) const { return true; }
    virtual void finish(App&) {}
    virtual void cleanup(App&) {}
};

using PluginFunction = void (*)(App&);

// A plain function as a plugin; unique by its address.
class FunctionPlugin final : public Plugin {
  public:
    explicit FunctionPlugin(PluginFunction f) : f_(f) {}
    void build(App& app) override { f_(app); }
    std::string name() const override;
    PluginFunction function() const { return f_; }

  private:
    PluginFunction f_;
};

// Plugins in order. `set` replaces the group's plugin of the same type, so a caller can change
// one plugin's settings and keep the rest.
class PluginGroup {
  public:
    template <class P>
    PluginGroup& add(P plugin) & {
        plugins_.push_back(std::make_unique<P>(std::move(plugin)));
        return *this;
    }
    template <class P>
    PluginGroup&& add(P plugin) && {
        return std::move(add(std::move(plugin)));
    }
    // Replaces the group's plugin of type P; a group without one is a programming error.
    template <class P>
    PluginGroup&& set(P plugin) && {
        return std::move(set(std::move(plugin)));
    }
    template <class P>
    PluginGroup& set(P plugin) & {
        for (auto& existing : plugins_) {
            if (std::type_index(typeid(*existing)) == std::type_index(typeid(P))) {
                existing = std::make_unique<P>(std::move(plugin));
                return *this;
            }
        }
        throw std::logic_error("plugin group has no plugin " + plugin.name() + " to replace");
    }
    template <class P>
    PluginGroup&& disable() && {
        return std::move(disable<P>());
    }
    template <class P>
    PluginGroup& disable() & {
        std::erase_if(plugins_, [](const auto& p) {
            return std::type_index(typeid(*p)) == std::type_index(typeid(P));
        });
        return *this;
    }
    std::vector<std::unique_ptr<Plugin>> take() { return std::move(plugins_); }

  private:
    std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace engine
