#pragma once
// "Muestra de Articulos": the article browser, picker of one article or of several. Articles are
// found by code or by words of the description, within the caller's filters (categories, kinds,
// for sale or purchase) and the user's (brand, active or all), with one price of the chosen type.
// One browser at a time.

#include "RegistrosArticulos.h"
#include "qmkRConj.h"

#include <QString>
#include <QtGlobal>

// The price type that is asked for when the browser opens.
constexpr quint8 kTipoPrecioPreguntar = 127;

// Returns the modal result: 0 without showing anything when a browser is open or the price type
// was to be asked and the question was cancelled. On OK Art is the current row's article (cleared
// when the list was empty).
int AbrirArticulosMuestra(TArticulosOrdenadosX ArtOrdX, quint8 TipoPrecio, const QString& RubrosIN,
    const TSOBTiposArticulos& SoBTipoArticulos, bool EsParaVenta, bool EsParaCompra, bool MuestraPnlActDesAct,
    TRArticulo& Art);
// The same with several rows allowed. Lista is cleared first; on OK it holds the chosen rows'
// Id_Articulo in the order they were chosen, joined by ",".
int AbrirArticulosMuestraMultiSel(TArticulosOrdenadosX ArtOrdX, quint8 TipoPrecio, const QString& RubrosIN,
    const TSOBTiposArticulos& SoBTipoArticulos, bool EsParaVenta, bool EsParaCompra, bool MuestraPnlActDesAct,
    QString& Lista);
