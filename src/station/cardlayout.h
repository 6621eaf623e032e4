#pragma once

// Where things are on a card, and the station codes that stations write into punches: the
// numbers every card operation, the simulated station and its window share.
namespace CardLayout {
constexpr int CellCount = 128;
constexpr int LastCell = CellCount - 1;
constexpr int TimeCell = 1;    // the moment the card was written
constexpr int NumberCell = 3;  // number low, number high, 00, suffix
constexpr int CounterCell = 4; // byte 0: the last punch cell; other contents: a service card
// The readers of punches start here (the cell before the first punch is included).
constexpr int FirstReadCell = 5;
constexpr int FirstPunchCell = 6;
} // namespace CardLayout

// Byte 0 of a punch cell: 1 to 239 are controls.
namespace StationCode {
constexpr int LastControl = 239;
constexpr int Finish = 0xF0;
constexpr int Start = 0xF1;
constexpr int Clearing = 0xF3;
} // namespace StationCode
