#pragma once
// A count of the requests the program has sent to the database server, on any connection, through
// its query wrapper, its script runner and its transaction guard. Whoever keeps what it last read
// or wrote may trust it only while the count has not moved: nothing else can have changed the rows
// through the program meanwhile.

#include <QtGlobal>

quint64 PeticionesSQLEnviadas();
void ContarPeticionSQL();
