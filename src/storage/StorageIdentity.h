#pragma once

// What the engine is told about this game before it touches a file: the name of the writable folder
// and the settings file's header text, which stored files carry and so never changes.
class StorageIdentity {
public:
    static constexpr const char* WRITABLE_FOLDER = "kobaru";
    static constexpr const char* SETTINGS_HEADER = "kobaru-settings 1";

    static void install();
};
