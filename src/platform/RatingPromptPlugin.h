#pragma once

// The platform's store-rating prompt. Its dialog and when it appears on its own are the plug-in's.
class RatingPromptPlugin {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void onRatingChosen() = 0;
        virtual void onRatingDeclined() = 0;
        virtual void onRatingRemindLater() = 0;
        virtual void onRatingDialogShown() = 0;
    };

    virtual ~RatingPromptPlugin() = default;

    // Not owned; null silences the answers.
    virtual void init(Listener* listener) = 0;
    // With `force` the dialog shows even when the plug-in's own rules would wait.
    virtual void show(bool force) = 0;
    virtual void reportSignificantEvent(bool showIfDue) = 0;
};
