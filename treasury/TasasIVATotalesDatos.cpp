/*
 * Loads the VAT rates of the active company and merges the operator's corrected bases and VAT into
 * a payment's fixed set of VAT slots. The two steps share no state: the caller passes the rates
 * read by the first, with the edited lines, to the second. Slots are matched by rate id, never by
 * position.
 */
#include "TasasIVATotalesDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"

bool LeerTasasIVAEntidad(QList<TRTasaIVA>& tasas)
{
    // Emptied before any check, so a failed read leaves no rates from an earlier call. Inactive
    // rates are returned too, with their flag.
    tasas.clear();
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(QStringLiteral("FrmTasasIVATotales"), QStringLiteral("MyQTasasIVA"));
    if (!q.preparar(
            QStringLiteral("SELECT Id_TasaIVA, Id_Entidad, Descripcion, PorcIVA, Activo\nFROM TasasIVA\n"
                           "WHERE (Id_Entidad = :IdEnt)\nORDER BY Id_TasaIVA")))
        return false;
    q.enlazar(QStringLiteral(":IdEnt"), GetIdEntidadActiva());
    if (!q.ejecutarPreparada())
        return false;
    while (q.siguiente()) {
        TRTasaIVA t;
        t.IdTasaIVA = quint8(q.valor(0).toUInt());
        t.Descripcion = q.valor(2).toString();
        t.PorcIVA = q.valor(3).toDouble();
        t.Activo = q.valor(4).toBool();
        tasas << t;
    }
    return true;
}

void AplicarLineasTasasIVA(
    TARCompIVA& aciva, const QList<TRTasaIVA>& tasas, const QList<TRLineaTasaIVA>& lineas)
{
    for (const TRTasaIVA& t : tasas) {
        if (t.IdTasaIVA < 1 || t.IdTasaIVA > kLineasTasasIVA)
            continue;
        const TRLineaTasaIVA* linea = nullptr;
        // There is no break here, so if two lines carry the same rate the last one wins.
        for (const TRLineaTasaIVA& l : lineas)
            if (l.IdTasaIVA == t.IdTasaIVA)
                linea = &l;
        if (!linea)
            continue;
        TRCompIVA* slot = nullptr;
        for (TRCompIVA& s : aciva)
            if (s.IdTasaIVA == t.IdTasaIVA) {
                slot = &s;
                break;
            }
        if (slot) {
            // The VAT is taken as typed, not recalculated: base 1000 with VAT 209.99 is stored as
            // such, and the slot's percentage stays untouched.
            if (linea->BaseImp != 0) {
                slot->BaseImp = linea->BaseImp;
                slot->ImporteIVA = linea->ImporteIVA;
            } else
                *slot = TRCompIVA();
            continue;
        }
        if (linea->BaseImp == 0)
            continue;
        for (TRCompIVA& s : aciva)
            if (s.IdTasaIVA == 0) {
                s.IdTasaIVA = t.IdTasaIVA;
                s.PorcIVA = t.PorcIVA;
                s.BaseImp = linea->BaseImp;
                s.ImporteIVA = linea->ImporteIVA;
                break;
            }
    }
}
