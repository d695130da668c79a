#pragma once
// "Ingreso de Asientos": the journal-entry editor, one at a time. It works on the connection's
// work tables and writes the stored tables only when the user finishes; an entry whose debits and
// credits differ is refused and the editor stays usable.

#include "DtModContab.h"

#include <QString>

// Typing new entries one after another; idUltAsiento receives the last entry written (0 when
// none). Answers 0.
int AbrirContabAsientos(int& idUltAsiento);
// A stored entry, to view, modify or delete: 1 after a modification or a deletion, 0 when there
// is nothing to show.
int VerAsientoContable(int idAsiento);
// An entry prepared by code, with the documents it posts: 1 when the user wrote it (idAsiento set,
// the documents linked in the same write). With reasentar, documents already posted are linked
// again instead of refused.
int RevisarAsientoContable(
    TAsientoConDetalle Asiento, const QString& IdsCompProc, int& idAsiento, bool reasentar = false);
// The editor is open (it holds the connection's work tables, which building an entry replaces):
// says so with the editor's message and answers true.
bool EditorDeAsientosOcupado();
