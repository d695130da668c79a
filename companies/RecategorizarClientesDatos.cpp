/*
 * Sorts clients into active, in arrears or left out, and writes the category chosen for them. A
 * query yields the candidate ids, ClasificarCliente judges one id at a time from its payment
 * condition and documents, and AsignarCategoriaClientes stores a category for a group of ids.
 * Document data arrives through the GanchosRecategorizar hooks, while companies and projects are
 * read by SQL. RespaldarCategoriasEmpresas keeps the old categories only if it runs before the
 * assignment.
 */
#include "RecategorizarClientesDatos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "qmkFecha.h"
#include "qmkString.h"

namespace GanchosRecategorizar {
// These start empty and are called without a test, so they must be set before ClasificarCliente
// runs: calling an empty std::function throws std::bad_function_call.
std::function<int(int, const SetOfTipoComprobante&, const SetOfEstadoComprobante&, const QDate&, const QDate&)>
    getCantComprobantesEmpresa;
std::function<int(const SetOfTipoComprobante&, int)> getIdUltComprobanteEmpresaXFecha;
std::function<QDate(int)> getFechaComprobante;
std::function<QDate(int)> getVenceComprobante;
std::function<SetOfTipoComprobante()> tiposCobros;
} // namespace GanchosRecategorizar

namespace {

const QString kPropietario = QStringLiteral("DtModEmpresas");

// The first four are document kinds; kPago and kImpago are document states, a separate numbering
// that goes in the other set.
constexpr int kCuota = 39;
constexpr int kAnticipo = 93;
constexpr int kGasto = 94;
constexpr int kCobro = 42;
constexpr int kPago = 1;
constexpr int kImpago = 2;

Conjunto256 conjunto(std::initializer_list<int> miembros)
{
    Conjunto256 c;
    for (int m : miembros)
        c.incluir(m);
    return c;
}

// The starting date passed is always null. Only the count of instalments due up to today gives an
// end date.
int cantidad(int idEmpresa, const SetOfTipoComprobante& tipos, const SetOfEstadoComprobante& estados,
    const QDate& hasta = QDate())
{
    return GanchosRecategorizar::getCantComprobantesEmpresa(idEmpresa, tipos, estados, QDate(), hasta);
}

} // namespace

// The text is lowered because ClasificarCliente compares it with lowercase words. A null value
// becomes an empty string, which leaves the client out.
QString GetCondPagoProyectoEmpresa(int IdEmpresa)
{
    const QVariant v = ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT GetDescripcionCondPago(P.Id_CondicionPago)AS Result\nFROM Proyectos AS P\n"
                       "WHERE (Id_Emp1 = ")
            + SqlInt(IdEmpresa) + QStringLiteral(")\n      AND") + GetFiltroSis(0x21, QStringLiteral("P"))
            + QStringLiteral("\nLIMIT 1;"),
        kPropietario, QStringLiteral("MyQGen"));
    return v.toString().toLower();
}

// A failed query gives an empty list, the same as no candidates. In SQL a null Id_Categoria makes
// the NOT IN condition null, so such a company is not selected either.
QList<int> CandidatosRecategorizar(const SetOfClasesEmpresas& clases, const TCategoriasRecategorizar& c)
{
    QList<int> r;
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringList {
            QStringLiteral("SELECT E.Id_Empresa AS IdEmp"),
            QStringLiteral("FROM Empresas AS E"),
            QStringLiteral("WHERE (E.Clase IN (") + ConjuntoCharsASql(clases)
                + QStringLiteral("))AND NOT(E.Id_Categoria IN(%1,%2,%3,%4))")
                      .arg(c.cancelados)
                      .arg(c.dadosDeBaja)
                      .arg(c.noIntimar)
                      .arg(c.incobrables),
            QStringLiteral("      AND") + GetFiltroSis(0x61, QStringLiteral("E.")) }))
        return r;
    while (q.siguiente())
        r.append(q.valor(0).toInt());
    return r;
}

// Copies every row of Empresas without a filter. CURRENT_TIMESTAMP has one value for the whole
// statement, so all rows of a backup share their FechaHora.
bool RespaldarCategoriasEmpresas()
{
    return EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MySptTMP"),
        QStringLiteral("INSERT INTO EmpCatBak(FechaHora, Id_Empresa, Id_CatEmp) \n"
                       "  SELECT CURRENT_TIMESTAMP(), Id_Empresa, Id_Categoria FROM Empresas;"));
}

// The first part leaves out clients with no documents of the sort their condition calls for. Then
// "financiado" is judged by the number of overdue instalments, and every other condition by the
// days since the last collection. A condition outside the three named ones skips the count and
// goes straight to the dates.
TDestinoCliente ClasificarCliente(int idEmpresa, int cuotasVencidas, int diasAConsiderar, const QDate& hoy)
{
    const QString condicion = GetCondPagoProyectoEmpresa(idEmpresa);
    if (condicion.isEmpty())
        return TDestinoCliente::Omitido;
    bool financiado = false;
    if (condicion == QLatin1String("contado")) {
        if (cantidad(idEmpresa, conjunto({ kCuota, kAnticipo, kGasto }), conjunto({ kImpago })) == 0)
            return TDestinoCliente::Omitido;
    } else if (condicion == QLatin1String("financiado")) {
        if (cantidad(idEmpresa, conjunto({ kCuota }), conjunto({ kPago, kImpago })) == 0)
            return TDestinoCliente::Omitido;
        financiado = true;
    } else if (condicion == QLatin1String("refinanciado")) {
        if (cantidad(idEmpresa, Conjunto256 {}, conjunto({ kImpago })) == 0)
            return TDestinoCliente::Omitido;
    }
    // The limit itself is already arrears: with cuotasVencidas 3, two unpaid instalments up to
    // today give Activo and three give Moroso.
    if (financiado)
        return cantidad(idEmpresa, conjunto({ kCuota }), conjunto({ kImpago }), hoy) < cuotasVencidas
            ? TDestinoCliente::Activo
            : TDestinoCliente::Moroso;
    SetOfTipoComprobante cobros = GanchosRecategorizar::tiposCobros();
    cobros.incluir(kCobro);
    QDate d;
    if (const int id = GanchosRecategorizar::getIdUltComprobanteEmpresaXFecha(cobros, idEmpresa); id != 0)
        d = GanchosRecategorizar::getFechaComprobante(id);
    // Without a dated collection, the due date of the last instalment stands in. An id of 0 means
    // no document, and with no date from either source the client is Activo.
    if (EsFechaNula(d))
        if (const int id = GanchosRecategorizar::getIdUltComprobanteEmpresaXFecha(conjunto({ kCuota }), idEmpresa); id != 0)
            d = GanchosRecategorizar::getVenceComprobante(id);
    if (EsFechaNula(d))
        return TDestinoCliente::Activo;
    // Here the limit still passes: with diasAConsiderar 60, day 60 is Activo and day 61 Moroso.
    return DiasEntreFechas(d.startOfDay(), hoy.startOfDay()) > diasAConsiderar ? TDestinoCliente::Moroso
                                                                                : TDestinoCliente::Activo;
}

QStringList AsignarCategoriaClientes(
    const QList<int>& empresas, int idCategoria, const std::function<void(int, int)>& progreso)
{
    QStringList lineas;
    // An empty IN () is not valid SQL, so an empty list returns before the query.
    if (empresas.isEmpty())
        return lineas;
    QStringList ids;
    for (int id : empresas)
        ids << QString::number(id);
    ConsultaSQL q(ConexionDtMod(), kPropietario, QStringLiteral("MyQGen"));
    if (!q.ejecutar(QStringList { QStringLiteral("SELECT E.Id_Empresa AS IdEmp, E.Codigo, E.Nombre"),
            QStringLiteral("FROM Empresas AS E"),
            QStringLiteral("WHERE E.Id_Empresa IN (") + ids.join(u',') + QStringLiteral(")") }))
        return lineas;
    // All rows are read before the first category is written, so the query is finished with by
    // then. The lines follow the query's order, and an id absent from Empresas gives neither a
    // write nor a line.
    QList<std::tuple<int, QString, QString>> filas;
    while (q.siguiente())
        filas.append({ q.valor(0).toInt(), q.valor(1).toString(), q.valor(2).toString() });
    for (int i = 0; i < filas.size(); ++i) {
        const auto& [id, codigo, nombre] = filas.at(i);
        if (progreso)
            progreso(i + 1, int(filas.size()));
        SetCategoriaEmpresa(id, idCategoria);
        lineas << RellenarDerecha(codigo, 10, u' ') + QStringLiteral(" - ") + nombre;
    }
    return lineas;
}
