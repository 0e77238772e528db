#pragma once

#include "engine/core/Action.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Node;

// Steps every registered action once per tick, in start order. An action registered during tick N
// (or between ticks N and N+1) first steps in tick N+1, by the full dt. Actions of nodes that are
// not running are kept but not stepped.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    uint64_t add(const Action& action, Node* target, int tag);
    void update(double dt);
    void remove(uint64_t id);
    void removeByTag(const Node* target, int tag);
    void removeAll(const Node* target);
    void clear();
    size_t size() const;

private:
    struct Entry;
    void finish(Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t tick_ = 0;
    uint64_t nextId_ = 1;
    bool updating_ = false;
};

} // namespace engine
