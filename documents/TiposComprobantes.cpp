/*
 * Builds the sets of kind codes that classify a document, and answers questions about letters,
 * mirrored kinds and names. A rebuild runs in fixed steps: clear, assign the general base sets,
 * trim or replace them by VAT condition, then derive the combined sets from the result.
 * InicTiposComprobantes feeds it the session's options and writes to the one global record that
 * the header's names refer to. The letter functions use tables of their own instead of those sets,
 * and the look-ups query the database, falling back to zero or empty results without a connection.
 */
#include "TiposComprobantes.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "IniciarSistema.h"
#include "ZtWinReg.h"
#include "qmkGanchos.h"

#include <QStringList>

// The header's SC names are references to the members of this object, so a rebuild must assign
// into it; every reader then sees the new sets without rebinding anything.
TConjuntosTiposComprobantes ConjuntosTiposComprobantes;

namespace {

const QString kPropietario = QStringLiteral("DtModComprobantes");
// Has to stay below kPropietario, because globals of one file are constructed in the order they
// are written.
const SentenciasSQL kSql(kPropietario);

using S = SetOfTipoComprobante;

// Members that do not depend on the VAT condition, as an own company that is neither a registered
// taxpayer nor Monotributo has them.
const S kFacturasVenta { 2, { 12, 14 }, 44, 86, 87, 123, { 201, 203 }, { 206, 208 }, { 211, 213 } };
// An inner pair is a range with both ends included: { 26, 28 } holds 26, 27 and 28, while 47 and
// the others are single kinds.
const S kFacturasCompra { { 26, 28 }, 47, 51, 53, 88, 89, 117 };
const S kNCreditoVenta { { 18, 20 }, 46, 125, 203, 208, 213 };
const S kNDebitoVenta { { 15, 17 }, 45, 124, 202, 207, 212 };
const S kNCreditoCompra { { 34, 36 }, 50, 119 };
const S kNDebitoCompra { { 31, 33 }, 49 };
const S kRemitos { 25, 54, 114 };
const S kRecibos { 4, 24, 29, 30, 42, 48, 90 };
const S kExportacion { { 44, 46 }, 48 };
const S kFactCredito { 74 };
const S kFactCredCompra { 75 };
const S kFactCredEnd { 76 };
const S kRecibosFactura { { 62, 64 } };
const S kRecibosFacturaCompra { { 70, 72 } };
const S kBancarios { 55, 56, 104, 106, 107, 127 };
const S kCierresFiscales { 79, 80 };
const S kRetenciones { 52, 91, 92, 103 };
const S kRetencionesPagos { 100, 105, 115, 116 };
const S kFacturasNotasVenta { { 12, 20 }, { 123, 125 }, { 201, 203 }, { 206, 208 }, { 211, 213 } };
const S kFacturasNotasExportacion { { 44, 46 } };
// 53 is in kFacturasCompra as well, so it counts as a purchase invoice and as an import.
const S kImportacion { 53, 81 };
const S kLetraA { 12, 15, 18, 24, 26, 31, 34, 62, 66, 69, 70, 86, 88 };
const S kLetraB { 13, 16, 19, 27, 29, 32, 35, 63, 67, 71, 87, 89 };
const S kLetraC { 14, 17, 20, 28, 30, 33, 36, 64, 68, 72 };
const S kLetraE { { 44, 50 }, 69, 73 };
const S kLetraM { 117, 119, { 123, 125 } };
const S kPagos { 5 };
const S kAjustesCtaCte { 111, 112 };
const S kCaja { 101, 108, 109 };
const S kCierres { 79, 80, 101 };
const S kFinanciacion { 39, 40, 57 };
const S kStock { 11, 84, 85, 122 };
const S kPedidosPresupuestos { 6, 10, 22, 95 };
const S kComisiones { 113 };
const S kNroSinVerificar { 39, 105 };
const S kRetGananciasIVAPagos { 100, 116 };

// Kinds only the administrative users see among all kinds (instalments, financing, production,
// interest).
const S kSoloTecnicos { 39, 40, 43, 57 };

// Assigns the base sets only; none of the combined sets except SCInternos is touched here.
// LlenaTiposComprobantes calls it for every VAT condition, before any trimming.
void AsignaBasesGenerales(TConjuntosTiposComprobantes& c)
{
    c.SCFacturasVenta = kFacturasVenta;
    c.SCFacturasCompra = kFacturasCompra;
    c.SCNCreditoVenta = kNCreditoVenta;
    c.SCNDebitoVenta = kNDebitoVenta;
    c.SCNCreditoCompra = kNCreditoCompra;
    c.SCNDebitoCompra = kNDebitoCompra;
    c.SCRemitos = kRemitos;
    c.SCRecibos = kRecibos;
    c.SCExportacion = kExportacion;
    c.SCFactCredito = kFactCredito;
    c.SCFactCredCompra = kFactCredCompra;
    c.SCFactCredEnd = kFactCredEnd;
    c.SCRecibosFactura = kRecibosFactura;
    c.SCRecibosFacturaCompra = kRecibosFacturaCompra;
    c.SCBancarios = kBancarios;
    c.SCCierresFiscales = kCierresFiscales;
    c.SCRetenciones = kRetenciones;
    c.SCRetencionesPagos = kRetencionesPagos;
    c.SCFacturasNotasVenta = kFacturasNotasVenta;
    c.SCFacturasNotasExportacion = kFacturasNotasExportacion;
    c.SCImportacion = kImportacion;
    c.SCLetraA = kLetraA;
    c.SCLetraB = kLetraB;
    c.SCLetraC = kLetraC;
    c.SCLetraE = kLetraE;
    c.SCLetraM = kLetraM;
    c.SCPagos = kPagos;
    c.SCAjustesCtaCte = kAjustesCtaCte;
    c.SCCaja = kCaja;
    c.SCCierres = kCierres;
    c.SCFinanciacion = kFinanciacion;
    c.SCStock = kStock;
    c.SCPedidosPresupuestos = kPedidosPresupuestos;
    c.SCComisiones = kComisiones;
    c.SCNroSinVerificar = kNroSinVerificar;
    c.SCRetGananciasIVAPagos = kRetGananciasIVAPagos;

    // Reads seven sets assigned just above, so it must stay after them; moved up, it would pick up
    // whatever the record held before.
    c.SCInternos = S { 43, 93, 94, 95, 99, 102, 110, 121, 126 } + c.SCStock + c.SCPedidosPresupuestos
        + c.SCAjustesCtaCte + c.SCComisiones + c.SCCaja + c.SCPagos + c.SCFinanciacion;
}

// A Monotributo company issues and receives only what its regime allows; every set not named
// here stays empty.
void AsignaBasesMonotributo(TConjuntosTiposComprobantes& c)
{
    // Drops the general bases but keeps SCNroSinVerificar and SCRetGananciasIVAPagos, which this
    // function does not assign: a Monotributo company has them from AsignaBasesGenerales.
    // SCDebitos and SCCreditos also survive, until CalculaDerivados replaces them.
    InicConjuntosTiposComprobantes(c);
    c.SCFacturasVenta = S { 14 };
    c.SCFacturasCompra = S { 27, 28, 51, 89 };
    c.SCNCreditoVenta = S { 20 };
    c.SCNDebitoVenta = S { 17 };
    c.SCNCreditoCompra = S { 35, 36 };
    c.SCNDebitoCompra = S { 32, 33 };
    c.SCRecibos = S { 30, 42, 90 };
    c.SCRecibosFacturaCompra = S { 71, 72 };
    c.SCBancarios = S { 55, 56, 104, 107 };
    c.SCFacturasNotasVenta = S { 14, 17, 20 };
    c.SCPedidosPresupuestos = S { 6, 10, 22 };

    // These sets do not vary with the regime and share the constants of the general case, so a
    // change to one of those constants reaches both.
    c.SCRemitos = kRemitos;
    c.SCCierresFiscales = kCierresFiscales;
    c.SCRetenciones = kRetenciones;
    c.SCLetraC = kLetraC;
    c.SCPagos = kPagos;
    c.SCAjustesCtaCte = kAjustesCtaCte;
    c.SCCaja = kCaja;
    c.SCCierres = kCierres;
    c.SCFinanciacion = kFinanciacion;
    c.SCStock = kStock;
    c.SCComisiones = kComisiones;

    // Wider than the general SCInternos, as it takes in SCBancarios. 105 is listed by hand because
    // SCRetencionesPagos, its usual source, is empty here; without it the kind would be missing
    // from SCTodos.
    c.SCInternos = S { 101, 105, 108, 109, 110, 121 } + kSoloTecnicos + c.SCStock + c.SCPedidosPresupuestos
        + c.SCAjustesCtaCte + c.SCComisiones + c.SCBancarios + c.SCPagos;
}

// The order matters: later sets are built from earlier derived ones.
void CalculaDerivados(TConjuntosTiposComprobantes& c, const TOpcionesTiposComprobantes& opciones)
{
    // Comes first because SCImprimibles and SCMovFondos read it.
    c.SCCobros = c.SCRecibos;
    // Plus and minus run from left to right, so the final difference applies to the whole union:
    // 42 arrives through SCCobros and 114 through SCRemitos, and both are taken out again.
    // SCImpresionCalc below has no such difference and keeps them.
    c.SCImprimibles = S { 11, 43, 80, 96, 106, 110, 121, 122, 126 } + c.SCRetencionesPagos
        + c.SCRecibosFactura + c.SCPagos + c.SCCobros + c.SCPedidosPresupuestos + c.SCRemitos
        + c.SCNDebitoVenta + c.SCFacturasVenta + c.SCNCreditoVenta - S { 42, 95, 114 };
    c.SCImpresionCalc = S { 5, 106, 110, 126 } + c.SCRecibos + c.SCNDebitoCompra + c.SCNCreditoCompra
        + c.SCFacturasCompra + c.SCPedidosPresupuestos + c.SCRemitos + c.SCNDebitoVenta + c.SCFacturasVenta
        + c.SCNCreditoVenta;
    // Needed by SCConArticulos, SCMuevenStock, the letter splits, SCDebitos and SCTodos, so it has
    // to be ready before them.
    c.SCVentas
        = c.SCFactCredito + c.SCRecibosFactura + c.SCNDebitoVenta + c.SCFacturasVenta + c.SCNCreditoVenta;
    // The literal kinds belong to it under every VAT condition; the rest follows the base sets.
    c.SCCompras = S { 3, 38, 65, 66, 67, 68, 69, 75, 83 } + c.SCImportacion + c.SCNDebitoCompra
        + c.SCFacturasCompra + c.SCNCreditoCompra;
    // The difference decides the direction of the shared sets. SCRemitos is 25, 54 and 114: only
    // 114 stays here, only 25 stays in SCEgresanStock, and 54 is in neither. From SCStock, 11 and
    // 84 stay here, 85 goes to SCEgresanStock and 122 is in both.
    c.SCIngresanStock = c.SCRemitos + c.SCStock + c.SCImportacion + c.SCNDebitoCompra + c.SCFacturasCompra
        + c.SCNCreditoVenta - S { 25, 54, 81, 85 };
    c.SCEgresanStock = c.SCStock + c.SCPedidosPresupuestos + c.SCRemitos + c.SCNCreditoCompra
        + c.SCFacturasVenta + c.SCNDebitoVenta - S { 10, 11, 22, 54, 84, 114 };
    c.SCConArticulos = S { 43, 126 } + c.SCNDebitoCompra + c.SCNCreditoCompra + c.SCPedidosPresupuestos
        + c.SCStock + c.SCCompras + c.SCRemitos + c.SCNDebitoVenta + c.SCVentas + c.SCNCreditoVenta;
    c.SCMuevenStock = c.SCNDebitoCompra + c.SCNCreditoCompra + c.SCStock + c.SCCompras + c.SCRemitos
        + c.SCNDebitoVenta + c.SCVentas + c.SCNCreditoVenta;
    c.SCCtaCte = S { 39, 57, 93 } + c.SCAjustesCtaCte + c.SCImportacion + c.SCNDebitoCompra
        + c.SCNCreditoCompra + c.SCFacturasCompra + c.SCComisiones + c.SCNDebitoVenta + c.SCFacturasVenta
        + c.SCNCreditoVenta;
    c.SCMovFondos = c.SCBancarios + c.SCCobros + c.SCPagos;

    // Each letter set is split by subtracting the other side. With the general bases, 12 of letter
    // A ends in SCLetraAVenta and 26 in SCLetraACompra. 62 ends in neither: SCRecibosFactura is
    // subtracted here directly and in noCompra as part of SCVentas.
    const S noVenta = c.SCRecibos + c.SCCompras + c.SCRecibosFactura;
    c.SCLetraAVenta = c.SCLetraA - noVenta;
    c.SCLetraBVenta = c.SCLetraB - noVenta;
    c.SCLetraCVenta = c.SCLetraC - noVenta;
    c.SCLetraEVenta = c.SCLetraE - noVenta;
    const S noCompra = c.SCVentas + c.SCRecibosFacturaCompra;
    c.SCLetraACompra = c.SCLetraA - noCompra;
    c.SCLetraBCompra = c.SCLetraB - noCompra;
    c.SCLetraCCompra = c.SCLetraC - noCompra;
    c.SCLetraECompra = c.SCLetraE - noCompra;

    // SCVentas includes the credit notes, which reduce what is owed, so they are taken out. This
    // also removes 203, 208 and 213, which fall inside the ranges of SCFacturasVenta but are in
    // SCNCreditoVenta too.
    c.SCDebitos = S { 93, 94, 111 } + c.SCFinanciacion + (c.SCVentas - c.SCNCreditoVenta);
    if (opciones.esBrulm)
        c.SCDebitos.incluir(6);
    // Mirrors SCDebitos on the purchase side, again without the credit notes.
    c.SCCreditos = S { 102, 112 } + c.SCComisiones + (c.SCCompras - c.SCNCreditoCompra);

    // The union of base and derived sets, so it has to come last. SCImprimibles and SCCtaCte are
    // not part of it: a new kind must also be in one of the sets listed here to be found in
    // SCTodos.
    c.SCTodos = c.SCEgresanStock + c.SCIngresanStock + c.SCInternos + c.SCAjustesCtaCte
        + c.SCPedidosPresupuestos + c.SCFacturasNotasExportacion + c.SCFacturasNotasVenta + c.SCCierres
        + c.SCRetencionesPagos + c.SCRetenciones + c.SCCierresFiscales + c.SCMuevenStock + c.SCConArticulos
        + c.SCBancarios + c.SCRecibosFacturaCompra + c.SCRecibosFactura + c.SCFactCredEnd + c.SCFactCredCompra
        + c.SCFactCredito + c.SCExportacion + c.SCRecibos + c.SCRemitos + c.SCNDebitoCompra
        + c.SCNCreditoCompra + c.SCNDebitoVenta + c.SCNCreditoVenta + c.SCVentas + c.SCCompras;
    // Only SCTodos loses these kinds. SCFinanciacion, SCCtaCte and SCDebitos still contain 39 and
    // 57 for every user.
    if (!opciones.esUsuarioTecnico)
        c.SCTodos -= kSoloTecnicos;
}

// Without DtMod the answer is false, which makes the letter rules give A instead of M.
bool EmiteFacturaMEntidadActiva()
{
    return DtMod && DtMod->EntidadBool(QStringLiteral("EmiteFacturaM"));
}

QString ConsultaTexto(const QString& sql, const QString& componente)
{
    return kSql.valor(componente, sql).toString();
}

} // namespace

// ---- Filling the sets ---------------------------------------------------------------------------

void InicConjuntosTiposComprobantes(TConjuntosTiposComprobantes& c)
{
    // Starts from a fresh record and copies back the four kept sets, so a set added to the struct
    // is cleared without being named here.
    TConjuntosTiposComprobantes vacio;
    vacio.SCDebitos = c.SCDebitos;
    vacio.SCCreditos = c.SCCreditos;
    vacio.SCNroSinVerificar = c.SCNroSinVerificar;
    vacio.SCRetGananciasIVAPagos = c.SCRetGananciasIVAPagos;
    c = vacio;
}

void InicConjuntosTiposComprobantes()
{
    InicConjuntosTiposComprobantes(ConjuntosTiposComprobantes);
}

void LlenaTiposComprobantes(
    TConjuntosTiposComprobantes& c, quint8 codCondIVA, const TOpcionesTiposComprobantes& opciones)
{
    InicConjuntosTiposComprobantes(c);
    // Runs for code 7 too, although AsignaBasesMonotributo then replaces nearly everything,
    // because two of the kept sets get their members only here.
    AsignaBasesGenerales(c);
    if (codCondIVA == 2) {
        // Removes the C kinds from what the company issues: SCFacturasVenta loses 14,
        // SCNDebitoVenta 17, SCNCreditoVenta 20 and SCRecibos 30. Purchase sets are left alone, so
        // 28 stays in SCFacturasCompra.
        c.SCFacturasVenta -= c.SCLetraC;
        c.SCNCreditoVenta -= c.SCLetraC;
        c.SCNDebitoVenta -= c.SCLetraC;
        c.SCRecibos -= c.SCLetraC;
        if (!opciones.emiteFacturaM) {
            c.SCFacturasVenta.excluir(123);
            c.SCNCreditoVenta.excluir(125);
            c.SCNDebitoVenta.excluir(124);
        }
    } else if (codCondIVA == 7) {
        AsignaBasesMonotributo(c);
    }
    // Must follow the trimming, since the derived sets copy members: a kind excluded from a base
    // set afterwards would remain in SCVentas and the rest.
    CalculaDerivados(c, opciones);
}

void InicTiposComprobantes(quint8 codCondIVA)
{
    // Collects everything that depends on the session, leaving LlenaTiposComprobantes free of
    // look-ups. The active own company must already be set, as EmiteFacturaM is read from it; that
    // flag changes the sets only for code 2.
    TOpcionesTiposComprobantes opciones;
    opciones.emiteFacturaM = EmiteFacturaMEntidadActiva();
    opciones.esUsuarioTecnico = Ganchos::EsUsuarioTecnico();
    opciones.esBrulm = LeerIniSI(SeccionIni(), QStringLiteral("EsBrulm"));
    LlenaTiposComprobantes(ConjuntosTiposComprobantes, codCondIVA, opciones);
}

void AjustaTiposComprobantesMonotributo(TConjuntosTiposComprobantes& c, quint8 codCondIVA)
{
    if (codCondIVA != 7)
        return;
    // Not the same members as in AsignaBasesMonotributo: 19 and 16 are added to the sale notes. As
    // derived sets are not recalculated, after a rebuild for code 7 SCNCreditoVenta has 19 while
    // SCVentas does not. The next rebuild discards these additions.
    c.SCFacturasVenta = S { 14 };
    c.SCFacturasCompra = S { 27, 28, 51, 89 };
    c.SCNCreditoVenta = S { 19, 20 };
    c.SCNDebitoVenta = S { 16, 17 };
    c.SCNCreditoCompra = S { 35, 36 };
    c.SCNDebitoCompra = S { 32, 33 };
}

void AjustaTiposComprobantesMonotributo(quint8 codCondIVA)
{
    AjustaTiposComprobantesMonotributo(ConjuntosTiposComprobantes, codCondIVA);
}

// ---- Letters ------------------------------------------------------------------------------------

quint8 GetClaseLetraXCondIVA(quint8 condIVAEmisor, quint8 condIVAReceptor, bool emiteFacturaM)
{
    // An unknown condition on either side ends the search before the export rule, so issuer 0 with
    // receiver 6 gives no letter instead of E.
    if (condIVAEmisor == 0 || condIVAReceptor == 0)
        return ClaseLetraNinguna;
    quint8 clase = ClaseLetraNinguna;
    // Only issuer 2 looks at the receiver; issuers 3, 4, 5, 7, 8 and 9 give C to any domestic one.
    // Receiver 10 with issuer 2 falls to the default and gets its E from the rule below.
    switch (condIVAEmisor) {
    case 2:
        switch (condIVAReceptor) {
        case 2:
        case 3:
        case 7:
        case 8:
            clase = emiteFacturaM ? ClaseLetraM : ClaseLetraA;
            break;
        case 1:
        case 4:
        case 5:
        case 9:
            clase = ClaseLetraB;
            break;
        default:
            break;
        }
        break;
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
        clase = ClaseLetraC;
        break;
    default:
        break;
    }
    // Export or a foreign party overrides whatever the domestic rules gave.
    if (condIVAEmisor == 6 || condIVAReceptor == 6 || condIVAReceptor == 10)
        clase = ClaseLetraE;
    return clase;
}

quint8 GetClaseLetraXCondIVA(quint8 condIVAEmisor, quint8 condIVAReceptor)
{
    return GetClaseLetraXCondIVA(condIVAEmisor, condIVAReceptor, EmiteFacturaMEntidadActiva());
}

quint8 GetClaseLetraComprobante(int tipoComprobante)
{
    // Fixed lists, so the result does not change with the active company. They differ from
    // SCLetraA and its siblings: 201 has letter A here without being in SCLetraA, and 88 is in
    // SCLetraA but has no letter here.
    static const S a { 12, 15, 18, 24, 25, 26, 31, 34, 62, 86, 201, 202, 203 };
    static const S b { 13, 16, 19, 27, 29, 32, 35, 63, 87, 206, 207, 208 };
    static const S c { 14, 17, 20, 28, 30, 33, 36, 64, 211, 212, 213 };
    if (a.contiene(tipoComprobante))
        return ClaseLetraA;
    if (b.contiene(tipoComprobante))
        return ClaseLetraB;
    if (c.contiene(tipoComprobante))
        return ClaseLetraC;
    if (tipoComprobante >= 44 && tipoComprobante <= 50)
        return ClaseLetraE;
    if (tipoComprobante >= 117 && tipoComprobante <= 119)
        return ClaseLetraM;
    if (tipoComprobante == 90)
        return ClaseLetraX;
    return ClaseLetraNinguna;
}

QChar GetLetraComprobante(int tipoComprobante)
{
    // Indexed by letter class, so the order must match the ClaseLetra values from 0 to 6; a new
    // class needs its entry here.
    static const char kLetras[] = { '\0', 'A', 'B', 'C', 'E', 'M', 'X' };
    return QChar::fromLatin1(kLetras[GetClaseLetraComprobante(tipoComprobante)]);
}

int GetTipoComprobanteBase(int tipoComprobante, const TConjuntosTiposComprobantes& c)
{
    // Only members of these sets are translated, which ties the answer to the VAT condition they
    // were built for: with the Monotributo sets 27 gives 13, but 26 is not in SCFacturasCompra and
    // comes back unchanged.
    const S bases
        = c.SCNDebitoCompra + c.SCNCreditoCompra + c.SCNDebitoVenta + c.SCFacturasCompra + c.SCNCreditoVenta;
    if (!bases.contiene(tipoComprobante))
        return tipoComprobante;
    // Purchase invoices 26 to 28 become 12 to 14, keeping the letter.
    if (tipoComprobante >= 26 && tipoComprobante <= 28)
        return tipoComprobante - 14;
    // One offset serves both kinds of note: debit notes 31 to 33 become 15 to 17, and credit notes
    // 34 to 36 become 18 to 20.
    if (tipoComprobante >= 31 && tipoComprobante <= 36)
        return tipoComprobante - 16;
    switch (tipoComprobante) {
    case 47:
        return 44;
    case 49:
        return 45;
    case 50:
        return 46;
    case 51:
        return 2;
    case 117:
        return 123;
    case 119:
        return 125;
    default:
        return tipoComprobante;
    }
}

int GetTipoComprobanteBase(int tipoComprobante)
{
    return GetTipoComprobanteBase(tipoComprobante, ConjuntosTiposComprobantes);
}

// ---- Look-ups -----------------------------------------------------------------------------------

bool GetListaTiposComprobantes(TAListaTiposComprobantes& lista)
{
    lista.fill(0);
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTiposComp"));
    // A failed query still returns true, with the list all zeros; false means only that there was
    // no connection.
    if (!q.ejecutar(QStringLiteral("SELECT Tipo FROM TiposComprobantes")))
        return true;
    std::size_t i = 0;
    // Stops at 255 entries. Kind 0 is never stored, so the first zero marks the end of a list that
    // is not full.
    while (i < lista.size() && q.siguiente()) {
        const int tipo = q.valor(0).toInt();
        // A byte list cannot name 401 or the traceability kinds; storing them cut would name
        // another kind.
        if (tipo > 0 && tipo <= 255)
            lista[i++] = quint8(tipo);
    }
    return true;
}

int GetTipoAFIPComprobante(int tipoComprobante)
{
    if (!HayConexionPrograma())
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTiposComp"));
    // No connection, a failed query, a missing row and a null TipoAFIP all give 0, so the caller
    // cannot tell them apart.
    if (!q.ejecutar(
            QStringLiteral("SELECT TipoAFIP AS Result FROM TiposComprobantes WHERE (Tipo = %1) LIMIT 1")
                .arg(tipoComprobante))
        || !q.siguiente())
        return 0;
    return q.valor(0).toInt();
}

SetOfEstadoComprobante GetEstadosXTiposComprobante(const SetOfTipoComprobante& tipos)
{
    SetOfEstadoComprobante estados;
    const QString lista = ConjuntoBytesATexto(tipos);
    // An empty set would produce "IN()", which the server rejects, so it returns before querying.
    if (lista.isEmpty() || !HayConexionPrograma())
        return estados;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    // Grouping gives one row per state even when several kinds share it; only EstadoTipo is read
    // from the result.
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT Tipo, EstadoTipo"),
            QStringLiteral("FROM EstadosComprobantes"),
            QStringLiteral("WHERE (Tipo IN(%1))AND EstadoActivo").arg(lista),
            QStringLiteral("GROUP BY EstadoTipo") }))
        return estados;
    while (q.siguiente()) {
        // A null would convert to 0 and add state 0 to the set.
        if (q.valor(1).isNull())
            continue;
        const int estado = q.valor(1).toInt();
        // The set holds byte codes, so larger states are left out.
        if (estado <= 255)
            estados.incluir(estado);
    }
    return estados;
}

QString GetNombreTipoComp(int tipoComprobante)
{
    // The stored function's look-up sent as it is: calling a function costs the server more than
    // reading the row by its key.
    return ConsultaTexto(QStringLiteral("SELECT Nombre AS Result FROM TiposComprobantes WHERE (Tipo = %1);")
                             .arg(tipoComprobante),
        QStringLiteral("MyQString"));
}

QString GetNombreAbrevTipoComp(int tipoComprobante)
{
    return ConsultaTexto(
        QStringLiteral("SELECT NombreAbreviado AS Result FROM TiposComprobantes WHERE (Tipo = %1);")
            .arg(tipoComprobante),
        QStringLiteral("MyQString"));
}

QString GetNombreEstadoComp(quint8 estado)
{
    return ConsultaTexto(
        QStringLiteral("SELECT GetNombreEstado(%1)AS Result;").arg(estado), QStringLiteral("MyQString"));
}

QString GetNombreCondIVA(int codCondIVA)
{
    return ConsultaTexto(
        QStringLiteral("SELECT Nombre AS Result FROM zttables.CondicionesIVAQel WHERE (Tipo = %1) LIMIT 1")
            .arg(codCondIVA),
        QStringLiteral("MyQString"));
}

QString GetNombresEstados(const SetOfEstadoComprobante& estados)
{
    const QString lista = ConjuntoBytesATexto(estados);
    if (lista.isEmpty() || !HayConexionPrograma())
        return QString();
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringLiteral("SELECT Nombre FROM Estados WHERE (Id_Estado IN(%1))").arg(lista)))
        return QString();
    // Names come in the server's order, not in that of the set, as the query has no ORDER BY.
    QStringList nombres;
    while (q.siguiente())
        nombres << q.valor(0).toString();
    return nombres.join(QStringLiteral(", "));
}

void RegistrarTiposComprobantes()
{
    // Only stores the call; no set is filled until the start-up runs it with a VAT condition.
    GanchosInicio::InicTiposComprobantes = [](quint8 codCondIVA) { InicTiposComprobantes(codCondIVA); };
}
