/*
 * Matches what the game stores with what reaches the disk. The game's listener queues each record
 * beside the settings' change count, and the write observer turns the count a write holds back
 * into the newest record it covers. A mutex guards the queue, because the two sides may run on
 * different threads.
 */
#include "desktop/KeptGameTrace.h"

#include "model/GameManager.h"

#include "engine/core/UserDefault.h"

#include <cstdio>
#include <cstring>

KeptGameTrace::KeptGameTrace(GameManager& manager) : manager_(manager) {
    manager_.setKeptGameListener([this](const char* event, const KeptGame& game) {
        if (std::strcmp(event, "resume") == 0) {
            print(event, game.encode());
        } else {
            // Anything but a keep is queued as an empty record, so a later write reports no kept
            // game instead of the previous one.
            stored(event, std::strcmp(event, "keep") == 0 ? game.encode() : std::string());
        }
    });
    engine::UserDefault::getInstance().setWriteObserver(
        [this](uint64_t changesHeld, engine::UserDefault::WriteStage stage) {
            switch (stage) {
            case engine::UserDefault::WriteStage::STARTING:
                written(changesHeld, "writing");
                break;
            case engine::UserDefault::WriteStage::DURABLE:
                written(changesHeld, "written");
                break;
            case engine::UserDefault::WriteStage::FAILED:
                written(changesHeld, "unwritten");
                break;
            }
        });
}

KeptGameTrace::~KeptGameTrace() {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    // Waiting comes first so that pending writes can still report through the observer; detaching
    // it earlier would lose their last lines.
    settings.waitForWrites();
    settings.setWriteObserver(nullptr);
    manager_.setKeptGameListener(nullptr);
}

void KeptGameTrace::stored(const char* event, const std::string& record) {
    // Read after the record is set: any write holding this count holds the record.
    const uint64_t count = engine::UserDefault::getInstance().changeCount();
    std::lock_guard<std::mutex> lock(mutex_);
    records_.emplace_back(count, record);
    print(event, record);
}

void KeptGameTrace::written(uint64_t changesHeld, const char* event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Writes hold ever more changes, so what an older write held is never asked again.
    while (records_.size() > 1 && records_[1].first <= changesHeld) {
        // With counts 3, 5 and 9 queued, a write holding 7 drops 3 and prints the record of 5.
        // That one stays in front, because the same write asks again with its outcome.
        records_.pop_front();
    }
    if (!records_.empty() && records_.front().first <= changesHeld) {
        print(event, records_.front().second);
    }
}

void KeptGameTrace::print(const char* event, const std::string& record) {
    std::printf("kept-game %s %s\n", event, record.c_str());
    std::fflush(stdout);
}
