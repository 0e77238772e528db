#pragma once

#include <memory>

namespace engine {

class Node;

// One run of an action on one node, made fresh from an Action value each time it starts.
class ActionInstance {
public:
    virtual ~ActionInstance() = default;

    // Reads the start values (position, scale, opacity...) from the target.
    virtual void start(Node& target) = 0;
    // Advances by dt seconds. Returns the part of dt left over once done (0 while running), so a
    // sequence or repeat carries it into its next step.
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    // Jumps to progress t (0..1, may overshoot for back easing). False for actions that only move
    // forward in time (sequences, repeats, instants); an easing wrapper then drives them by time.
    virtual bool setProgress(double t) {
        (void)t;
        return false;
    }
};

// What an action does, independent of any node.
class ActionDefinition {
public:
    virtual ~ActionDefinition() = default;
    // Seconds; infinity for repeatForever.
    virtual double duration() const = 0;
    virtual std::unique_ptr<ActionInstance> instantiate() const = 0;
};

// An action as a small immutable value: copy it, compose it, run it on any number of nodes.
// Build one with the factories of Actions.h.
class Action {
public:
    Action() = default;
    explicit Action(std::shared_ptr<const ActionDefinition> definition) : definition_(std::move(definition)) {}

    bool empty() const { return definition_ == nullptr; }
    double getDuration() const { return definition_ ? definition_->duration() : 0.0; }
    std::unique_ptr<ActionInstance> instantiate() const { return definition_ ? definition_->instantiate() : nullptr; }

private:
    std::shared_ptr<const ActionDefinition> definition_;
};

} // namespace engine
