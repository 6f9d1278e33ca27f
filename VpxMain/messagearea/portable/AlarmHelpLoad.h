// One alarm-help load, apart from its thread and window: the program-wide load generation that a newer
// request bumps, the confinement of the controller's help path to the data folder, the model and
// English fall-back paths, and the parse. The file system and the text decoding are injected.
#pragma once
#include "VpxMain/messagearea/portable/AlarmHelpFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The load generation: 16 bits, wrapping from 0xFFFF to 0; atomic, as loader threads read it.
uint16_t CurrentLoadGeneration();
uint16_t BumpLoadGeneration();
void ResetLoadGeneration();

struct AlarmLoadParams {
    std::u16string path; // relative to the data folder, starting with "\"
    uint16_t number = 0;
    uint32_t value = 0;
    uint16_t type = 0;
    uint16_t generation = 0;
};

class IAlarmHelpFiles {
public:
    virtual ~IAlarmHelpFiles() = default;
    // kAlarmHelpFound with the bytes, else kAlarmHelpNoFile, kAlarmHelpMalformed (cannot be opened or
    // read, or empty) or kAlarmHelpLookupFailed.
    virtual int ReadHelpFile(const std::u16string& path, std::string& bytes) = 0;
    virtual std::u16string Decode(const std::string& bytes) = 0;
};

// Joins relative onto root (which ends with "\") and resolves "." and "..": false when the result
// would leave root, or the path names a drive, a stream or a name Windows would trim.
bool ConfineHelpPath(std::u16string_view root, std::u16string_view relative, std::u16string& out);

// The data folder of a program folder (ending with "\"): "<folder>DiskOnChip\".
std::u16string HelpDataRoot(std::u16string_view programFolder);

// Runs a load: kAlarmHelpFound with pages, a failure status, or kAlarmHelpSuperseded when the
// generation moved on.
int LoadAlarmHelp(const AlarmLoadParams& params, std::u16string_view root, IAlarmHelpFiles& files,
                  std::vector<AlarmHelpPage>& pages);
