#pragma once
// The totals of each seller, collector or guarantor between two dates: the amount of their
// operations in the local currency and their commission, largest amount first. Names come from
// the companies, joined.

#include <QDate>
#include <QString>
#include <QStringList>

enum class TTotalesPor { Vendedores, Cobradores, Garantes };

struct TParamCobradoresTotales {
    TTotalesPor Por = TTotalesPor::Vendedores;
    QDate Desde;
    QDate Hasta;
    QString Tipos; // sellers: the movements' kinds; guarantors: the kinds the caller gives
    QString IdsPtosVta; // sellers: empty for every point of sale
    QString Rubros; // sellers: article categories as an SQL list
    QString RubrosRango; // as typed, for the title
    QString NombreClase; // the class's name: "Vendedor", "Cobrador", "Garante"
};
// Rows Id_Vendedor, Codigo, Nombre, Total, ImpComi.
QStringList SqlCobradoresTotales(const TParamCobradoresTotales& p);
QString TituloCobradoresTotales(const TParamCobradoresTotales& p);
