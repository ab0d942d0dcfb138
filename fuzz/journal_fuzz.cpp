// Any bytes given to the input-journal reader: a journal or a "line N: reason" error, never a
// crash; and a journal it reads writes back to text that reads as the same journal.
#include "replay/input_journal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    wisp::Journal journal;
    wisp::JournalError error;
    if (!wisp::parseJournal(text, &journal, &error)) {
        if (error.message.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string written = wisp::formatJournal(journal);
    wisp::Journal again;
    if (!wisp::parseJournal(written, &again, &error) || wisp::formatJournal(again) != written)
        __builtin_trap();
    if (again.events.size() != journal.events.size() || again.endFrame != journal.endFrame) __builtin_trap();
    for (size_t i = 0; i < journal.events.size(); ++i)
        if (!(again.events[i] == journal.events[i])) __builtin_trap();
    return 0;
}
