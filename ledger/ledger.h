#pragma once
// The ledger layer: everything that writes a customer's account, between the record
// codings below (records/) and the dialogues above. Here live
//   open_item_files.h  OpenItemFiles: items, link records and the header, appended,
//                      changed and removed in one order and within the file's limits;
//   posting.h          Posting: one line posted (items, link record, header, customer
//                      dates, annex balance), and the balance arithmetic it moves the
//                      annex by;
//   year_end.h         the year-end close as a plan (what goes, what is folded, the
//                      new files' bytes) and the notes before the item file is full.
// An entry program keys a line in its own folder and hands the items to Posting; a
// program that only reads items (statements, ageing, history) uses records/ directly.
// Nothing here draws on the screen or asks a question: a refusal is a result the caller
// shows.
#include "ledger/open_item_files.h"
#include "ledger/posting.h"
#include "ledger/year_end.h"
