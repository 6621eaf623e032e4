#pragma once

#include "cardread.h"

class CardOperations;

// Reads the card on the master station into a read: cell 4 (the last punch cell), the start
// time in cell 1, the number in cell 3, and the punches from cell 5 on, every cell kept as read.
// The station beeps after a whole read.
namespace CardReadout {

enum class Outcome {
    Read,      // every cell was read
    NoStation, // no master station could be opened
    NoCard,    // cell 4 read nothing: no card on the station
    TakenOff,  // a later cell read nothing: the card left during the read
};

// Fills `into` (its id and day left as they are) on Read.
Outcome readCard(CardOperations &cards, CardRead &into);

// The parts of a read from its cells: `cells` as "II=XXXXXXXX".
void decodeCells(CardRead &read);

} // namespace CardReadout
