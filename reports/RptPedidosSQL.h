#pragma once
// Order lines with what was delivered and what is pending, from each line's saved calculation:
// the lines of one company and the lines of one article, for sales orders (6) or purchase orders
// (10). A line without a saved calculation shows neither figure.

#include "Registros.h"
#include "RegistrosArticulos.h"
#include "RptVencimientosPagosSQL.h"
#include "qmkRConj.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct TParamPedidos {
    quint8 Tipo = 6; // the menu's kind: 6 sales orders, 10 purchase orders
    QDate Desde;
    QDate Hasta;
    TREmpresa Empresa; // the company report
    TRArticulo Articulo; // the article report
    QString Rubros; // the company report's article categories as an SQL list
    QString RubrosRango; // as typed
    SetOfTipoComprobante Tipos;
    SetOfEstadoComprobante Estados; // empty: every state but the scope's
    bool Costos = true; // whether the user may see cost figures
};
QStringList SqlPedidosDeEmpresa(const TParamPedidos& p);
TTitulosRpt TitulosPedidosDeEmpresa(const TParamPedidos& p);
QStringList SqlPedidosDeUnArticulo(const TParamPedidos& p);
TTitulosRpt TitulosPedidosDeUnArticulo(const TParamPedidos& p);
