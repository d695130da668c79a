/*
 * Keeps a collection, payment, deposit or cheque sale in memory while it is composed, with its
 * detail rows in temporary tables. One dictionary of column definitions drives both the creation
 * of those tables and the check of names before they enter SQL text. Preparar sets the fields,
 * derives concept and VAT from the settled documents, makes the tables and computes the first
 * totals. After an edit of rows or amounts, RecalcularTotales must run again, because Restan and
 * the balances read the stored totals and not the rows. At the end, two entries fill a composition
 * with a single means of payment and hand it straight to the save.
 */
#include "CobrosPagosConformacion.h"

#include "CobrosPagos.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantesTributos.h"
#include "DtModDivisas.h"
#include "TiposComprobantes.h"
#include "qmkNumero.h"

#include <QHash>
#include <QSqlRecord>

// Does not own the object it points to. The destructor resets it only when it still points to the
// object being destroyed, so the end of one composition leaves a pointer to another intact.
TConformacionCobroPago* FrmCobrosPagosConformacion = nullptr;

namespace {

const QString kPropietario = QStringLiteral("FrmCobrosPagosConformacion");

// Columns and their types, in the order the grids show them.
using Definicion = QList<QPair<QString, QString>>;

// Shared by the VAT, income-tax and social-security withholding tables, so a column added here
// appears in those three at once. Gross income and other withholdings have their own lists, since
// they carry different columns such as the province or the branch.
const Definicion& DefRetencion()
{
    static const Definicion d {
        { "Fecha", "DATE" },
        { "TipoComprobante", "TINYINT UNSIGNED" },
        { "TipoStr", "VARCHAR(5)" },
        { "Id_PtoVta", "SMALLINT DEFAULT NULL" },
        { "NroPtoVta", "VARCHAR(4)" },
        { "NroComprobante", "VARCHAR(10)" },
        { "NroCompleto", "VARCHAR(20)" },
        { "Divisa", "CHAR(1) DEFAULT 'P'" },
        { "Id_Tributo", "TINYINT UNSIGNED DEFAULT NULL" },
        { "Id_GrupoAFIP", "TINYINT UNSIGNED DEFAULT NULL" },
        { "Id_AgentePercRet", "SMALLINT DEFAULT NULL" },
        { "EsInscripto", "BOOLEAN DEFAULT FALSE" },
        { "CodigoRegimen", "VARCHAR(20) DEFAULT NULL" },
        { "Concepto", "VARCHAR(50)" },
        { "Id_TasaIVA", "TINYINT NOT NULL DEFAULT 5" },
        { "PorcAlicuotaIVA", "DECIMAL(20,9) NOT NULL DEFAULT '21.00'" },
        { "ImporteOtrosTributos", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
        { "Porc", "DECIMAL(5,2) NOT NULL DEFAULT '0.00'" },
        { "BaseImp", "DECIMAL(20,9) NOT NULL DEFAULT '0.000000000'" },
        { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
    };
    return d;
}

// The source for both the CREATE statements and the accepted column names. A new table must be
// entered here and in TablasConformacion: the hash has no fixed order, and a name listed only
// there would be created with nothing but its key column. RecalcularTotales names its tables one
// by one, so it needs the addition too.
const QHash<QString, Definicion>& Definiciones()
{
    static const QHash<QString, Definicion> d {
        { kTablaTrfBco,
            {
                { "Id_Banco", "BIGINT DEFAULT NULL" },
                { "CodigoBanco", "VARCHAR(10)" },
                { "FechaRecibido", "DATE" },
                { "Id_PtoVta", "SMALLINT DEFAULT NULL" },
                { "NroPtoVta", "VARCHAR(4)" },
                { "NroTrfBco", "VARCHAR(10)" },
                { "Divisa", "CHAR(1) DEFAULT 'P'" },
                { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
            } },
        { kTablaCheques,
            {
                { "Id_Cheque", "BIGINT DEFAULT NULL" },
                { "FechaDeposito", "DATE" },
                { "Id_EntidadBancaria", "BIGINT(20) DEFAULT NULL" },
                { "Id_Banco", "BIGINT(20) DEFAULT NULL" },
                { "CodigoBanco", "VARCHAR(10)" },
                { "Id_Chequera", "INT DEFAULT NULL" },
                { "NroInterno", "VARCHAR(10)" },
                { "NroCheque", "VARCHAR(10)" },
                { "Divisa", "CHAR(1) DEFAULT 'P'" },
                { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
                { "Clase", "TINYINT UNSIGNED DEFAULT 1" },
                { "ClaseNombre", "VARCHAR(20)" },
                { "EsPropio", "BOOLEAN DEFAULT FALSE" },
                { "EsNoALaOrden", "BOOLEAN DEFAULT FALSE" },
                { "EsElectronico", "BOOLEAN DEFAULT FALSE" },
                { "FirmanteNombre", "VARCHAR(40)" },
                { "FirmanteCuit", "VARCHAR(20)" },
                { "ImagenFrente", "MEDIUMBLOB" },
                { "ImagenDorso", "MEDIUMBLOB" },
            } },
        { kTablaTarjetas,
            {
                { "FechaDeposito", "DATE" },
                { "Clase", "TINYINT UNSIGNED DEFAULT 0" },
                { "Id_Tarjeta", "BIGINT DEFAULT NULL" },
                { "CodigoTarjeta", "VARCHAR(10)" },
                { "Id_Banco_Emisor", "BIGINT DEFAULT NULL" },
                { "CodigoBanco_Emisor", "VARCHAR(10)" },
                { "NroTarjeta", "VARCHAR(20)" },
                { "FechaVenceTarj", "DATE" },
                { "Codigo_Seguridad", "VARCHAR(10)" },
                { "CodAutorizacion", "VARCHAR(10)" },
                { "CantCuotas", "TINYINT UNSIGNED" },
                { "Divisa", "CHAR(1) DEFAULT 'P'" },
                { "InteresPorc", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
                { "ImporteCuota", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
                { "ImporteTotal", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
                { "TitularNombre", "VARCHAR(40)" },
                { "TitularTipoDoc", "TINYINT UNSIGNED" },
                { "TitularNroDoc", "VARCHAR(20)" },
                { "TitularImagen", "MEDIUMBLOB" },
                { "Id_Banco_Acred", "BIGINT DEFAULT NULL" },
                { "CodigoBanco_Acred", "VARCHAR(10)" },
                { "Nro_Terminal_Posnet", "VARCHAR(10)" },
                { "NroCupon", "VARCHAR(10)" },
                { "NroLote", "VARCHAR(10)" },
            } },
        { kTablaRetIVA, DefRetencion() },
        { kTablaRetGan, DefRetencion() },
        { kTablaRetSUSS, DefRetencion() },
        { kTablaRetIB,
            {
                { "Fecha", "DATE" },
                { "TipoComprobante", "TINYINT UNSIGNED" },
                { "TipoStr", "VARCHAR(5)" },
                { "Id_PtoVta", "SMALLINT DEFAULT NULL" },
                { "NroPtoVta", "VARCHAR(4)" },
                { "NroComprobante", "VARCHAR(10)" },
                { "Divisa", "CHAR(1) DEFAULT 'P'" },
                { "Id_Tributo", "TINYINT UNSIGNED DEFAULT NULL" },
                { "Id_GrupoAFIP", "TINYINT UNSIGNED DEFAULT NULL" },
                { "Id_AgentePercRet", "SMALLINT DEFAULT NULL" },
                { "Id_Provincia", "SMALLINT DEFAULT 1" },
                { "Provincia", "VARCHAR(40)" },
                { "Id_TasaIVA", "TINYINT UNSIGNED DEFAULT 5" },
                { "PorcAlicuotaIVA", "DECIMAL(20,9) DEFAULT '21.00'" },
                { "ImporteOtrosTributos", "DECIMAL(20,9) DEFAULT '0.00'" },
                { "Porc", "DECIMAL(5,2) DEFAULT '0.00'" },
                { "BaseImp", "DECIMAL(20,9) DEFAULT '0.000000000'" },
                { "Minimo", "DECIMAL(20,9) DEFAULT '0.000000000'" },
                { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
            } },
        { kTablaRetOtraRet,
            {
                { "Fecha", "DATE" },
                { "TipoComprobante", "TINYINT UNSIGNED DEFAULT 120" },
                { "TipoStr", "VARCHAR(5)" },
                { "Id_PtoVta", "SMALLINT DEFAULT NULL" },
                { "Id_Sucursal", "BIGINT DEFAULT NULL" },
                { "Id_GrupoAFIP", "TINYINT UNSIGNED DEFAULT 4" },
                { "NroPtoVta", "VARCHAR(4)" },
                { "NroComprobante", "VARCHAR(10)" },
                { "Concepto", "VARCHAR(60)" },
                { "Divisa", "CHAR(1) DEFAULT 'P'" },
                { "Porc", "DECIMAL(5,2) DEFAULT '0.00'" },
                { "BaseImp", "DECIMAL(20,9) DEFAULT '0.000000000'" },
                { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
            } },
        { kTablaNotasCredito,
            {
                { "Fecha", "DATE" },
                { "IdCompNC", "BIGINT DEFAULT NULL" },
                { "NombreCompletoComp", "VARCHAR(120) DEFAULT NULL" },
                { "Importe", "DECIMAL(20,9) NOT NULL DEFAULT '0.00'" },
            } },
    };
    return d;
}

// A row number kept beside the screen's columns, so that rows read back in the order added.
const QString& kOrden = kClaveFila;

// Adds the amounts as stored, whatever the row's currency. A missing or null field counts as 0.
double Suma(const QList<QVariantMap>& filas, const QString& campo)
{
    double s = 0;
    for (const QVariantMap& f : filas)
        s += f.value(campo).toDouble();
    return s;
}

} // namespace

const QStringList& TablasConformacion()
{
    static const QStringList t { kTablaTrfBco, kTablaCheques, kTablaTarjetas, kTablaRetIVA, kTablaRetGan,
        kTablaRetSUSS, kTablaRetIB, kTablaRetOtraRet, kTablaNotasCredito };
    return t;
}

// Table and column names cannot be bound as parameters, so the row methods check them against this
// list before building SQL. The key column is not in the list; AgregarFila and ActualizarFila
// therefore refuse a map that still carries it, such as a row straight from FilasConClave.
const QStringList& ColumnasConformacion(const QString& tabla)
{
    // Built once, on the first call, from the same definitions the tables are created with, so the
    // two cannot drift apart.
    static const QHash<QString, QStringList> columnas = [] {
        QHash<QString, QStringList> c;
        for (auto it = Definiciones().cbegin(); it != Definiciones().cend(); ++it) {
            QStringList l;
            for (const auto& [nombre, tipo] : it.value())
                l << nombre;
            c.insert(it.key(), l);
        }
        return c;
    }();
    // Static because the function returns a reference; a local list would be gone by the time the
    // caller read it.
    static const QStringList vacia;
    const auto it = columnas.constFind(tabla);
    return it == columnas.cend() ? vacia : *it;
}

TConformacionCobroPago::TConformacionCobroPago()
{
    LimpiaAComprobantesImpagos(CImpagos);
    LimpiaARCompIVA(ACIVA);
    LimpiaREmpresa(E);
}

// Needs no earlier call to BorrarTablas: that method does nothing when the tables were not made or
// were already dropped.
TConformacionCobroPago::~TConformacionCobroPago()
{
    if (FrmCobrosPagosConformacion == this)
        FrmCobrosPagosConformacion = nullptr;
    BorrarTablas();
}

// Can be called again: each table is dropped if present and created empty, so rows left by an
// earlier composition on the connection do not carry over.
bool TConformacionCobroPago::CrearTablas()
{
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTablasTMP"));
    for (const QString& tabla : TablasConformacion()) {
        // The auto-increment key goes first and records the order of insertion, which
        // FilasConClave sorts by.
        QStringList cols { QStringLiteral("`%1` INT NOT NULL AUTO_INCREMENT").arg(kOrden) };
        for (const auto& [nombre, tipo] : Definiciones().value(tabla))
            cols << QStringLiteral("`%1` %2").arg(nombre, tipo);
        cols << QStringLiteral("PRIMARY KEY (`%1`)").arg(kOrden);
        if (!q.ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1`;").arg(tabla))
            || !q.ejecutar(QStringLiteral("CREATE TEMPORARY TABLE `%1` (\n  %2\n) ENGINE=InnoDB DEFAULT "
                                          "CHARSET=latin1 COLLATE=latin1_spanish_ci;")
                               .arg(tabla, cols.join(QStringLiteral(",\n  ")))))
            return false;
    }
    // Set only after the whole loop has succeeded. CantFilas, RecalcularTotales and BorrarTablas
    // look at this flag before touching the tables.
    m_tablas = true;
    return true;
}

// Without a connection there is nothing to drop, since temporary tables end with it. The flag is
// cleared before the drops, so a second call, for instance from the destructor, returns at once.
void TConformacionCobroPago::BorrarTablas()
{
    if (!m_tablas || !HayConexionPrograma())
        return;
    m_tablas = false;
    ConsultaSQL q(kPropietario, QStringLiteral("MySptTablasTMP"));
    for (const QString& tabla : TablasConformacion())
        q.ejecutar(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS `%1`;").arg(tabla));
}

// Refuses an empty map or an unknown column before anything reaches the database. Columns left out
// of the map take the default of their definition, for example Divisa 'P' and Importe 0.
bool TConformacionCobroPago::AgregarFila(const QString& tabla, const QVariantMap& valores)
{
    const QStringList& columnas = ColumnasConformacion(tabla);
    if (columnas.isEmpty() || valores.isEmpty())
        return false;
    QStringList nombres, marcas;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (!columnas.contains(it.key()))
            return false;
        nombres << QStringLiteral("`%1`").arg(it.key());
        marcas << QStringLiteral("?");
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    if (!q.preparar(QStringLiteral("INSERT INTO `%1` (%2) VALUES (%3)")
                        .arg(tabla, nombres.join(u','), marcas.join(u','))))
        return false;
    // The values are bound by position, which works because QVariantMap iterates in key order both
    // times. A map with Importe and Divisa gives the columns Divisa, Importe, and then binds
    // Divisa at 0 and Importe at 1. Changing one loop's order alone would put values in the wrong
    // columns.
    int i = 0;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.enlazar(i++, it.value());
    return q.ejecutarPreparada();
}

// Takes the key out, so a row read here has only names that AgregarFila accepts.
QList<QVariantMap> TConformacionCobroPago::Filas(const QString& tabla) const
{
    QList<QVariantMap> filas = FilasConClave(tabla);
    for (QVariantMap& f : filas)
        f.remove(kOrden);
    return filas;
}

// Uses DELETE because TRUNCATE would commit an open transaction. The key counter goes on from
// where it was, so rows added later still sort after earlier ones.
bool TConformacionCobroPago::VaciarTabla(const QString& tabla)
{
    if (ColumnasConformacion(tabla).isEmpty())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    return q.ejecutar(QStringLiteral("DELETE FROM `%1`").arg(tabla));
}

// An empty list can mean an unknown table, a failed query or a table without rows; the caller
// cannot tell them apart from the result.
QList<QVariantMap> TConformacionCobroPago::FilasConClave(const QString& tabla) const
{
    QList<QVariantMap> filas;
    const QStringList& columnas = ColumnasConformacion(tabla);
    if (columnas.isEmpty())
        return filas;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    if (!q.ejecutar(QStringLiteral("SELECT * FROM `%1` ORDER BY `%2`").arg(tabla, kOrden)))
        return filas;
    while (q.siguiente()) {
        QVariantMap f;
        f.insert(kOrden, q.valor(kOrden));
        for (const QString& c : columnas)
            f.insert(c, q.valor(c));
        filas << f;
    }
    return filas;
}

int TConformacionCobroPago::AgregarFilaClave(const QString& tabla, const QVariantMap& valores)
{
    if (!AgregarFila(tabla, valores))
        return 0;
    // LAST_INSERT_ID belongs to the connection and to its latest insert, so no other insert may
    // come between AgregarFila and this query. Generated keys start at 1, which leaves 0 free to
    // mean failure.
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    return q.ejecutar(QStringLiteral("SELECT LAST_INSERT_ID()")) && q.siguiente() ? q.valor(0).toInt() : 0;
}

bool TConformacionCobroPago::ActualizarFila(const QString& tabla, int clave, const QVariantMap& valores)
{
    const QStringList& columnas = ColumnasConformacion(tabla);
    if (columnas.isEmpty() || clave <= 0)
        return false;
    // With a valid table and key, having nothing to change counts as success; an UPDATE without
    // assignments would be a syntax error.
    if (valores.isEmpty())
        return true;
    QStringList asignaciones;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        if (!columnas.contains(it.key()))
            return false;
        asignaciones << QStringLiteral("`%1` = ?").arg(it.key());
    }
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    // The key is a number placed in the text, so only the column values are bound, from position 0
    // and in the map order that built the assignments.
    if (!q.preparar(QStringLiteral("UPDATE `%1` SET %2 WHERE `%3` = %4")
                        .arg(tabla, asignaciones.join(u','), kOrden)
                        .arg(clave)))
        return false;
    int i = 0;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.enlazar(i++, it.value());
    return q.ejecutarPreparada();
}

// A key that matches no row deletes nothing, and the statement still succeeds.
bool TConformacionCobroPago::BorrarFila(const QString& tabla, int clave)
{
    if (ColumnasConformacion(tabla).isEmpty())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    return q.ejecutar(QStringLiteral("DELETE FROM `%1` WHERE `%2` = %3").arg(tabla, kOrden).arg(clave));
}

int TConformacionCobroPago::CantFilas(const QString& tabla) const
{
    if (ColumnasConformacion(tabla).isEmpty() || !m_tablas)
        return 0;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQ") + tabla);
    return q.ejecutar(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(tabla)) && q.siguiente() ? q.valor(0).toInt()
                                                                                          : 0;
}

// A slot whose IdTasaIVA is 0 is free, so callers must not pass a row with rate 0. The search for
// the same rate comes first, which keeps one slot per rate: 100 with VAT 21 and then 50 with VAT
// 10.50, both at rate 5, end as one slot with 150 and 31.50.
void TConformacionCobroPago::AcumularIVA(const TRCompIVA& fila)
{
    for (TRCompIVA& s : ACIVA) {
        if (s.IdTasaIVA == fila.IdTasaIVA) {
            s.BaseImp += fila.BaseImp;
            s.ImporteIVA += fila.ImporteIVA;
            return;
        }
    }
    for (TRCompIVA& s : ACIVA) {
        if (s.IdTasaIVA == 0) {
            s = fila;
            return;
        }
    }
}

// Needs TOper, CImpagos and ImpAImputar already set. With settled documents, VAT and other taxes
// come from those documents; without them, a collection or payment is treated as an amount on
// account, and a deposit or cheque sale gets a concept but no VAT.
void TConformacionCobroPago::CargarComprobantes()
{
    LimpiaARCompIVA(ACIVA);
    QString concepto;
    if (TieneDatosAComprobantesImpagos(CImpagos)) {
        IdsCompsIN.clear();
        SaldoNoImputado = 0;
        double imputado = 0;
        double otrosTributos = 0;
        for (const TRComprobanteImpago& s : CImpagos) {
            if (!TieneDatosRComprobante(s.C))
                continue;
            imputado += s.ImporteAImputar;
            concepto += GetNombreAbrevTipoComp(s.C.TipoComprobante) + u' ' + s.C.NroComprobante + u',';
            IdsCompsIN += QString::number(s.C.IdComprobante) + u',';
            SaldoNoImputado += s.SaldoRestante;

            TARCompIVA tasas {};
            LeerTasasIVAComprobante(s.C.IdComprobante, tasas);
            for (TRCompIVA t : tasas) {
                if (t.IdTasaIVA == 0)
                    continue;
                // The base is reduced to the share being paid first, and the VAT is then worked
                // out on that reduced base. A base of 1000 at 21 % with PorcAPagar 50 becomes 500,
                // with VAT 105. In the opposite order the VAT would still be that of the full
                // document.
                t.BaseImp = PorcentajeDe(t.BaseImp, s.PorcAPagar);
                t.ImporteIVA = PorcentajeDe(t.BaseImp, t.PorcIVA);
                AcumularIVA(t);
            }
            TAROtrosTributos ot {};
            if (LeerOtrosTributosComprobante(s.C.IdComprobante, false, ot)) {
                double suma = 0;
                for (const TROtrosTributos& o : ot)
                    if (o.IdComp != 0 && o.Importe != 0)
                        suma += o.Importe;
                otrosTributos += PorcentajeDe(suma, s.PorcAPagar);
            }
        }
        VTTOT.ImporteOT = otrosTributos;
        TotalOTFacturas = otrosTributos;
        if (IdsCompsIN.endsWith(u','))
            IdsCompsIN.chop(1);
        // Compares the amounts as text with two decimals, so the noise of adding doubles does not
        // count as a difference: 100.001 and 100.00 give the same string. Only a difference
        // visible in cents adds the words for a payment on account.
        const auto relleno = [](double v) { return QString::number(v, 'f', 2).rightJustified(20, u'0'); };
        if (relleno(imputado) != relleno(ImpAImputar))
            concepto += QStringLiteral(" Pago a Cuenta ");
        // Removes one character, whichever ending the text has: the comma after the last document,
        // or the blank that closes " Pago a Cuenta ". Without that closing blank this would cut
        // the final letter.
        if (!concepto.isEmpty())
            concepto.chop(1);
    } else if (TOper == TOCCobro || TOper == TOCPago) {
        concepto = QStringLiteral("Pago a Cuenta");
        // With no document to take VAT from, the amount is assumed to include it at rate 5.
        // Dividing by 1 plus the rate recovers the base: at 21 %, 1210 gives a base of 1000 and
        // VAT of 210. Slot 0 can be written directly because ACIVA was cleared at the start.
        TRCompIVA t;
        t.IdTasaIVA = 5;
        t.PorcIVA = GetPorcIVA(5);
        t.BaseImp = TruncarDecimales(2, ImpAImputar / (1 + t.PorcIVA / 100));
        t.ImporteIVA = PorcentajeDe(t.BaseImp, t.PorcIVA);
        ACIVA[0] = t;
    } else if (TOper == TOCDepBco) {
        concepto = QStringLiteral("Depósito en Banco");
    } else {
        concepto = QStringLiteral("Venta de Cheques");
    }
    // An empty result leaves the present Concepto as it is. This happens when no entry of CImpagos
    // holds a usable document and the amounts agree.
    if (!concepto.isEmpty())
        Concepto = concepto;
}

// Must run after ACIVA changes and before CalcularNetoGravado, which subtracts the VAT total
// stored here. The percentage kept is that of the last used slot, so it is shown only when there
// is exactly one: "IVA %21.00", but "Tasas IVA(2)" for two.
QString TConformacionCobroPago::SumarIVA()
{
    double iva = 0;
    int tasas = 0;
    double porc = 0;
    for (const TRCompIVA& s : ACIVA) {
        if (s.IdTasaIVA == 0)
            continue;
        iva += s.ImporteIVA;
        porc = s.PorcIVA;
        ++tasas;
    }
    VTTOT.ImporteIVA = iva;
    if (tasas == 0)
        return QStringLiteral("Sin IVA");
    if (tasas == 1)
        return QStringLiteral("IVA %") + QString::number(porc, 'f', 2);
    return QStringLiteral("Tasas IVA(%1)").arg(tasas);
}

// Depends on ImporteOT, ImporteIVA and TotNCs being up to date. RecalcularTotales renews TotNCs
// but does not call this method, so after a change in the credit-note rows it has to be called
// separately, afterwards.
void TConformacionCobroPago::CalcularNetoGravado()
{
    VTTOT.NetoGrabado = TruncarDecimales(2, ImpAImputar - VTTOT.ImporteOT - VTTOT.ImporteIVA) - TotNCs;
}

// More than a calculation: it deletes cheque rows before adding up, so a row key obtained earlier
// may no longer exist afterwards. The deletion comes first because the cheque total is read from
// the rows that remain.
void TConformacionCobroPago::RecalcularTotales()
{
    TotSaldoCtaCte = SaldoCtaCte;

    // Cheque rows without number or amount go, and of repeated rows (same date, number and
    // amount) only the first stays.
    if (m_tablas) {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQChequesCobro"));
        q.ejecutar(QStringLiteral(
            "DELETE FROM `%1` WHERE IFNULL(TRIM(NroCheque), '') = '' OR IFNULL(Importe, 0) = 0")
                       .arg(kTablaCheques));
        q.ejecutar(
            QStringLiteral("DELETE c FROM `%1` c JOIN `%1` d ON d.FechaDeposito <=> c.FechaDeposito AND "
                           "d.NroCheque = c.NroCheque AND d.Importe = c.Importe AND d.`%2` < c.`%2`")
                .arg(kTablaCheques, kOrden));
    }
    // Brings each row to the operation's currency before adding. A row without a currency counts
    // as 'P', the column's own default.
    const auto convertido = [this](const QList<QVariantMap>& filas) {
        double s = 0;
        for (const QVariantMap& f : filas) {
            const QString d = f.value(QStringLiteral("Divisa")).toString();
            s += ConvertirDivisa(d.isEmpty() ? QChar(u'P') : d.at(0), DivisaOperacion,
                f.value(QStringLiteral("Importe")).toDouble());
        }
        return s;
    };
    TotCheques = m_tablas ? convertido(Filas(kTablaCheques)) : 0;
    TotTrfBco = m_tablas ? convertido(Filas(kTablaTrfBco)) : 0;
    TotTarjetas = m_tablas ? Suma(Filas(kTablaTarjetas), QStringLiteral("ImporteTotal")) : 0;
    TotRet = 0;
    if (m_tablas) {
        for (const QString& t : { kTablaRetIVA, kTablaRetIB, kTablaRetGan, kTablaRetSUSS, kTablaRetOtraRet })
            TotRet += Suma(Filas(t), QStringLiteral("Importe"));
    }
    TotNCs = m_tablas ? Suma(Filas(kTablaNotasCredito), QStringLiteral("Importe")) : 0;
    TotalPantalla = ImporteDivisaCja
        + ConvertirDivisa(DivisaExtranjeraEfectivoCaja, DivisaOperacion, ImporteDivisaExtranjeraCja)
        + TotSaldoCtaCte + TotCheques + TotTrfBco + TotTarjetas + TotRet + TotNCs;
    // The current-account balance helps to cover the amount but is not new money, so it is taken
    // out here. With 600 in cash and 400 of balance, TotalPantalla is 1000 and TotalTotal 600; in
    // a collection, a previous balance of 1000 then becomes 400. Operations other than a
    // collection add TotalTotal instead.
    TotalTotal = TotalPantalla - TotSaldoCtaCte;
    CtaCteSaldoNuevo = TOper == TOCCobro ? CtaCteSaldoActual - TotalTotal : CtaCteSaldoActual + TotalTotal;
}

// Cuts both sides to cents before subtracting, so fractions below a cent do not show as a
// remainder. Negative when more has been composed than the amount to settle. It reads the last
// computed TotalPantalla, so RecalcularTotales must have run.
double TConformacionCobroPago::Restan() const
{
    return TruncarDecimales(2, ImpAImputar) - TruncarDecimales(2, TotalPantalla);
}

// Takes the absolute value row by row, unlike TotNCs, which keeps the signs: rows of -100 and 50
// give 150 here and -50 there.
double TConformacionCobroPago::GetTotalNotasCreditoPago() const
{
    double s = 0;
    if (m_tablas)
        for (const QVariantMap& f : Filas(kTablaNotasCredito))
            s += qAbs(f.value(QStringLiteral("Importe")).toDouble());
    return s;
}

// The order matters: the fields are set first because CargarComprobantes reads them, and the VAT
// total must exist before the net is computed. When the tables cannot be made it returns with the
// totals not computed, so the composition must not be saved.
bool TConformacionCobroPago::Preparar(TOperCobranza oper, TOrigenImputacion origen,
    const TAComprobantesImpagos& impagos, const QDateTime& fechaImputacion, const TREmpresa& empresa,
    double importeAImputar)
{
    TOper = oper;
    OrigenImputacion = origen;
    CImpagos = impagos;
    E = empresa;
    ImpAImputar = importeAImputar;
    FechaImputacion = fechaImputacion.isValid() ? fechaImputacion : GetFechaHoraServidor();
    Nota.clear();
    DivisaOperacion = SinLetraDivisa(E.Divisa) ? QChar(u'P') : E.Divisa;
    const QString extranjera
        = DtMod ? DtMod->SucursalTexto(QStringLiteral("MonedaExtranjeraCaja")) : QString();
    DivisaExtranjeraEfectivoCaja = extranjera.isEmpty() ? QChar(u'D') : extranjera.at(0);
    CtaCteSaldoActual = E.SaldoCtaCteTMP;
    // Later choices override earlier ones: the general default, then the X-receipt point of sale
    // for a collection in a branch that issues them, and last the branch's Id_PtoVtaGralDef when
    // it is not 0.
    IdPtoVtaConformacion = GetIdPtoVtaDefault();
    if (TOper == TOCCobro && GetEmiteReciboX(GetIdSucursalActiva()))
        IdPtoVtaConformacion = GetIdPtoVtaDefaultRecibosX();
    if (DtMod && DtMod->SucursalInt(QStringLiteral("Id_PtoVtaGralDef")) != 0)
        IdPtoVtaConformacion = DtMod->SucursalInt(QStringLiteral("Id_PtoVtaGralDef"));
    CargarComprobantes();
    if (!CrearTablas())
        return false;
    SumarIVA();
    CalcularNetoGravado();
    NGNotaDeCredito = 0;
    TotNCs = 0;
    RecalcularTotales();
    return true;
}

namespace {

// Stands in for the screen: prepares a composition, puts the whole amount in one means of payment
// and saves it. Failure in either step gives false, and both paths reach the line that restores
// the global pointer.
bool GrabarSinPantalla(TOperCobranza oper, TOrigenImputacion origen, const TAComprobantesImpagos& impagos,
    const QDateTime& fechaImputacion, const TREmpresa& empresa, double importeAImputar, bool efectivo)
{
    TConformacionCobroPago estado;
    TConformacionCobroPago* anterior = FrmCobrosPagosConformacion;
    // The pointer refers to a local object, so it must be put back before this function returns.
    // The earlier composition, if there was one, is then current again, and the destructor of the
    // local one finds nothing to reset.
    FrmCobrosPagosConformacion = &estado;
    bool ok = estado.Preparar(oper, origen, impagos, fechaImputacion, empresa, importeAImputar);
    if (ok) {
        if (efectivo)
            estado.ImporteDivisaCja = importeAImputar;
        else
            estado.SaldoCtaCte = importeAImputar;
        estado.NGNotaDeCredito = 0;
        estado.TotNCs = 0;
        // Preparar computed the totals while cash and balance were still 0, so they must be
        // computed again now that the amount is assigned.
        estado.RecalcularTotales();
        // Nobody chooses an operating user here: the session user records it.
        estado.IdUsuarioOper = GetIdUsuarioActivo();
        ok = GrabarCobroPago(estado);
    }
    FrmCobrosPagosConformacion = anterior;
    return ok;
}

} // namespace

// Cash counts in TotalTotal, so the company's balance moves by the full amount.
bool GrabarCobroPagoContado(TOperCobranza oper, TOrigenImputacion origen,
    const TAComprobantesImpagos& impagos, const QDateTime& fechaImputacion, const TREmpresa& empresa,
    double importeAImputar)
{
    return GrabarSinPantalla(oper, origen, impagos, fechaImputacion, empresa, importeAImputar, true);
}

// The balance covers the amount without new money: for 500, TotalPantalla is 500 but TotalTotal is
// 0, so CtaCteSaldoNuevo stays equal to CtaCteSaldoActual.
bool GrabarCobroPagoCtaCte(TOperCobranza oper, TOrigenImputacion origen, const TAComprobantesImpagos& impagos,
    const QDateTime& fechaImputacion, const TREmpresa& empresa, double importeAImputar)
{
    return GrabarSinPantalla(oper, origen, impagos, fechaImputacion, empresa, importeAImputar, false);
}
