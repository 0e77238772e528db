/*
 * Wraps a node or scene class so that tests can check the order of its life-cycle hooks across
 * several objects sharing one journal. Each hook calls the base class first and logs afterwards,
 * so whatever the base call sets off is logged earlier.
 */
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

// A node (or scene) that writes its life into a shared journal as "<name>.<hook>": enter, enterDone,
// exitStart, exit, cleanup and released.
template <class Base> class Journaled : public Base {
public:
    static Journaled* create(std::vector<std::string>* journal, const std::string& name) {
        auto* node = engine::createAutoreleased<Journaled>();
        node->journal_ = journal;
        node->setName(name);
        return node;
    }
    // Logs before the base destructor runs, while the name can still be read.
    ~Journaled() override { log("released"); }

    void onEnter() override {
        Base::onEnter();
        log("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        log("enterDone");
    }
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        log("exitStart");
    }
    void onExit() override {
        Base::onExit();
        log("exit");
    }
    void cleanup() override {
        Base::cleanup();
        log("cleanup");
    }

private:
    void log(const std::string& what) {
        if (journal_ != nullptr) {
            journal_->push_back(this->getName() + "." + what);
        }
    }
    // Not owned; it must outlive the node, whose destructor still writes to it.
    std::vector<std::string>* journal_ = nullptr;
};

using JournalNode = Journaled<engine::Node>;
using JournalScene = Journaled<engine::Scene>;
