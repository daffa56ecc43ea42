// Condition combinators.
#include "engine/app/condition.hpp"

namespace engine {

namespace {

// Builds `&&`, `||` and `!` by wrapping operand conditions in another system that computes their
// joint answer when run. The operators only store a factory, and each instantiation asks the
// operands for new systems. Operands are read through `evaluate_condition`, so nested combinations
// recurse through it.
enum class Combine { And, Or, Not };

class CombinedCondition final : public System {
  public:
    CombinedCondition(Combine op, std::shared_ptr<System> a, std::shared_ptr<System> b)
        : op_(op), a_(std::move(a)), b_(std::move(b)) {
        set_name("combined condition");
    }

    bool run(World& world, const void*) override {
        const bool left = evaluate_condition(*a_, world);
        switch (op_) {
            case Combine::Not:
                result_ = !left;
                break;
            case Combine::And:
                result_ = left && evaluate_condition(*b_, world);
                break;
            case Combine::Or:
                result_ = left || evaluate_condition(*b_, world);
                break;
        }
        // The combination itself counts as run even if an operand could not. Such an operand reads
        // as false, so its negation is true.
        return true;
    }

  private:
    Combine op_;
    std::shared_ptr<System> a_;
    std::shared_ptr<System> b_;
};

Condition combine(Combine op, Condition a, Condition b) {
    return Condition(Condition::Factory([op, a = std::move(a), b = std::move(b)]() {
        return std::shared_ptr<System>(std::make_shared<CombinedCondition>(
            op, a.instantiate(), op == Combine::Not ? nullptr : b.instantiate()));
    }));
}

}  // namespace

bool evaluate_condition(System& condition, World& world) {
    if (!condition.run(world)) {
        return false;
    }
    // Commands queued by a condition are handed to the world here, not applied yet.
    if (!condition.commands().empty()) {
        world.deferred().append(condition.commands());
    }
    return condition.result();
}

Condition operator&&(Condition a, Condition b) {
    return combine(Combine::And, a, b);
}
Condition operator||(Condition a, Condition b) {
    return combine(Combine::Or, a, b);
}
Condition operator!(Condition a) {
    // The second operand is a placeholder that is not instantiated for `Not`.
    return combine(Combine::Not, a, a);
}

}  // namespace engine
