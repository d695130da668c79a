#pragma once
// The customs dispatch data of a document being entered: the draft's row of import data
// (TMP_CompExpImp), read into a dispatch record and written back.

#include "DespachosVehiculos.h"

#include <QtGlobal>

// False when the draft has no import-data row.
bool LeerDespachoBorrador(qint64 idCompTmp, TRDespacho& d, qint64& idAduana);
bool GrabarDespachoBorrador(qint64 idCompTmp, const TRDespacho& d, qint64 idAduana);
