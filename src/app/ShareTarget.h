#pragma once

// The channel of Game::share. Any value outside 1-5 opens the system share sheet.
enum class ShareTarget : int {
    DEFAULT = 0,
    FACEBOOK = 1,
    LINE = 2,
    MAIL = 3,
    TWITTER = 4,
    INSTAGRAM = 5,
};
