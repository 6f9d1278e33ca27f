// Error numbers of the ladder model. A positive number n is shown as the text with id n + 2900 (n >= 100)
// or n + 4000 (n < 100); the operations return them as 16-bit results.
#pragma once

#include <cstdint>

inline constexpr int16_t kLadderOk = 0;
inline constexpr int16_t kLadderFailure = -1;

inline constexpr int16_t kErrImageFormat = 105;   // the image does not have the ladder format
inline constexpr int16_t kErrListTooWide = 108;   // more than 8 rows or 9 columns needed
inline constexpr int16_t kErrBadMode = 109;       // a transfer or probe mode that does not exist
inline constexpr int16_t kErrAddFailed = 110;     // the record to insert is not one complete line
inline constexpr int16_t kErrDeleteRefused = 111; // the only line, or a PART or END line
inline constexpr int16_t kErrChangeFailed = 112;  // the record to overwrite with is not one line
inline constexpr int16_t kErrLineTooLong = 132;   // a line longer than a line record holds
inline constexpr int16_t kErrLineNotFound = 137;
inline constexpr int16_t kErrTimerInSeries = 141; // a block holding TMR or CNT joined in series
inline constexpr int16_t kErrUnstoredEdit = 155;  // the grid holds an edit that is not stored
inline constexpr int16_t kErrStoreFull = 1117;    // both sections together above 39,994 words
