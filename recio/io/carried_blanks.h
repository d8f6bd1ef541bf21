#pragma once
// Blanks owed between statements.
//
// A formatted output statement that ends with its record kept open (a $ or \ reached after
// its last item) leaves the blanks it still owes, from X, TR or T beyond the record's end,
// owed: they are written before the next character of the next output statement, whatever
// unit that statement writes to, since the blanks belong to the one statement state that
// every statement shares, not to a unit. A formatted statement writes them before its first
// character (a file record then begins with them); a list-directed output statement begins
// its own layout with the one blank that opens its record and drops them. Input statements
// write no record and leave them owed, and so do statements on an internal file and
// unformatted statements, whose records are no unit's line. Every other output statement ends owing nothing.
//
// This file is their one owner: the output statement takes them when it starts and gives
// back what it still owes when it ends.

namespace recio {

// The blanks owed now; the debt is cleared.
int take_carried_blanks();

// What the output statement that has just ended leaves owed (0 unless its record stays open).
void carry_blanks(int blanks);

}  // namespace recio
