#pragma once

#include <ostream>
#include <string>
#include <vector>

// kobaru-save, the support tool for a player's settings file:
//   new FILE                    an empty save; an existing file is never overwritten
//   dump FILE                   every key with its type and decrypted value (unknown keys raw)
//   get FILE KEY                one value, decrypted when the key is encrypted
//   set FILE KEY VALUE [--plain] writes one value through the durable flush; --plain for the keys
//                               the game stores unencrypted
//   encrypt TEXT / decrypt TEXT the save store's value cipher
// Returns the exit status: 0 done, 1 bad input (nothing written), 2 bad usage.
int runSaveTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
