/*
 * Supplies the SELECT texts for showing directives and their associations, and runs the statements
 * that create, change and remove them. Nothing is deleted physically: a removal sets state 22,
 * which the lists filter out. For customers, sellers and articles a removal has two steps in a
 * fixed order, quitar marking the rows and then reponerTodos working out the directive's "applies
 * to all" flag from the rows still live. The list queries also return each association's own key,
 * which the removal routines and the value editor take as their argument.
 */
#include "DirectivasVentas.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "Registros.h"
#include "qmkFecha.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDate>

namespace {

const SentenciasSQL kSql(QStringLiteral("FrmDirectivasDeVentasABM"));
// Not deleted, of the active own company.
constexpr quint8 kAlcance = 0x20 | 0x01;

bool ejecuta(const QString& sql)
{
    return kSql.ejecuta(QStringLiteral("MyQDirectivas"), sql);
}

// Gives SQL keywords despite the 01 in its name, so the result goes into a statement without
// quotes.
QString bool01(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// After a removal: the directive applies to all again when no association is left.
bool reponerTodos(int idDirectiva, const char* tabla, const char* bandera)
{
    // The flag takes the result of NOT EXISTS, so it is written both ways: one row in state 20
    // beside one in 22 gives FALSE, both in 22 gives TRUE. It must therefore run after the rows
    // are marked. The first arg call fills %1 and %2; the second then puts the id in both places
    // of %3.
    return ejecuta(QStringLiteral("UPDATE DirectivasDeVentas SET %1:= NOT EXISTS(SELECT 1 FROM %2 WHERE "
                                  "(Id_Directiva = %3)AND NOT(Estado = 22)) WHERE (Id_Directiva = %3)")
                       .arg(QLatin1String(bandera), QLatin1String(tabla))
                       .arg(idDirectiva));
}

// The key column decides the reach: Id_DirectivaEmp = 15 marks one association, while Id_Directiva
// = 3 marks all rows of directive 3 in that table. Table and column names go in unquoted, so they
// must be fixed names from this code.
bool quitar(const char* tabla, const char* clave, qint64 id)
{
    return ejecuta(QStringLiteral("UPDATE %1 SET Estado:= 22 WHERE (%2 = %3)")
                       .arg(QLatin1String(tabla), QLatin1String(clave))
                       .arg(id));
}

// Copies the ids out of their own table instead of inserting the list directly, so an id that does
// not exist falls away: directive 3 with "4,9" and no row 9 inserts just (3, 4).
bool asociar(const char* tabla, const char* columna, const char* origen, const char* clave, int idDirectiva,
    const QString& ids)
{
    // Also stops an empty IN(), which the server would reject as a syntax error.
    const QString lista = ListaIds(ids);
    if (idDirectiva == 0 || lista.isEmpty())
        return false;
    // arg fills the lowest numbers still open, so the calls must follow the numbering: %1 and %2,
    // then %3, then %4 to %6. %4 is used twice, as the selected column and in the condition.
    return ejecuta(QStringLiteral("INSERT INTO %1(Id_Directiva, %2) SELECT %3, %4 FROM %5 WHERE (%4 IN(%6))")
                       .arg(QLatin1String(tabla), QLatin1String(columna))
                       .arg(idDirectiva)
                       .arg(QLatin1String(clave), QLatin1String(origen), lista));
}

} // namespace

QString SqlDirectivasDeVentas()
{
    return QStringLiteral("SELECT * FROM DirectivasDeVentas WHERE ") + GetFiltroSis(kAlcance, QString())
        + QStringLiteral(" ORDER BY Id_Directiva");
}

// The * brings Id_DirectivaEmp, which QuitarEmpresaDirectiva needs; code and name come from
// database functions called for each row.
QString SqlDirectivaEmpresas(int idDirectiva)
{
    return QStringLiteral(
        "SELECT *, GetCodEmpresaXId(Id_Empresa)AS Codigo, GetNombreEmpresaXId(Id_Empresa)AS Nombre "
        "FROM DirectivasDeVentasEmpresas WHERE (Id_Directiva = %1)AND NOT(Estado = 22)")
        .arg(idDirectiva);
}

// Sellers are rows of the companies table too, so the same two functions resolve Id_EmpVend.
QString SqlDirectivaVendedores(int idDirectiva)
{
    return QStringLiteral(
        "SELECT *, GetCodEmpresaXId(Id_EmpVend)AS Codigo, GetNombreEmpresaXId(Id_EmpVend)AS Nombre "
        "FROM DirectivasDeVentasVendedores WHERE (Id_Directiva = %1)AND NOT(Estado = 22)")
        .arg(idDirectiva);
}

// Id_DirectivaArt, within the *, identifies the row both for QuitarArticuloDirectiva and for
// CambiarValoresArticuloDirectiva.
QString SqlDirectivaArticulos(int idDirectiva)
{
    return QStringLiteral(
        "SELECT *, GetNombreTipoPrecio(TipoPrecio)AS Precio, GetCodArticulo(Id_Articulo)AS Codigo, "
        "GetDescripcionArticulo(Id_Articulo)AS Descripcion FROM DirectivasDeVentasArticulos "
        "WHERE (Id_Directiva = %1)AND NOT(Estado = 22)")
        .arg(idDirectiva);
}

// The join drops an association whose point of sale no longer exists. The label joins number and
// description, as in "3 - Centro"; CONCAT gives NULL when either part is NULL.
QString SqlDirectivaPtosVtas(int idDirectiva)
{
    return QStringLiteral(
        "SELECT PVU.Id_DirectivaPtoVta, PV.Id_Entidad, PVU.Id_PtoVta, CONCAT(PV.NroPtoVta,' - ',"
        "Descripcion)AS PtoVta FROM DirectivasDeVentasPtosVtas AS PVU, PuntosDeVentas AS PV WHERE "
        "(PVU.Id_PtoVta = PV.Id_PtoVta)AND(PVU.Estado = 20)\n       AND(Id_Directiva = %1)")
        .arg(idDirectiva);
}

// The periods live in another database, zttables, hence the qualified name; ids 5 to 8 are not
// offered for directives.
QString SqlPlazosDirectivas()
{
    return QStringLiteral("SELECT * FROM zttables.PlazosDeTiempo WHERE NOT(Id_Plazo IN(5,6,7,8))");
}

QString SqlParametrosDirectivas()
{
    return QStringLiteral(
        "SELECT Id_DirectVenParam, Parametro FROM DirectivasDeVentasParametros WHERE (Estado = 20) "
        "ORDER BY Id_DirectVenParam");
}

int NuevaDirectiva(const QString& nombre)
{
    if (nombre.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe establecer un nombre para la DirVítica"));
        return 0;
    }
    // A query object of its own, because the new id is read from it after the insert; ejecuta
    // would return just success or failure. Name and user are filled by one arg call, so a "%3"
    // typed in the name is not replaced by the user.
    ConsultaSQL q(QStringLiteral("FrmDirectivasDeVentasABM"), QStringLiteral("MyQDirectivas"));
    if (!q.ejecutar(QStringLiteral(
            "INSERT INTO DirectivasDeVentas (Id_Entidad, FechaHoraAlta, Nombre, FechoInicio, Id_Plazo, "
            "Id_DirectVenParam, AplicaATodosArt, AplicaATodosEmp, AplicaATodosVendedor, Usuario, Estado) "
            "VALUES "
            "(%1, NOW(), %2, CURDATE(), 0, 0, TRUE, TRUE, TRUE, %3, 20)")
                        .arg(GetIdEntidadActiva())
                        .arg(SqlStr(nombre.trimmed().left(80)), SqlStr(GetUsuarioActivo().left(20)))))
        return 0;
    return int(q.idInsertado());
}

// Looks up by id alone, without the company or state condition of the list, so a directive in
// state 22 loads as well. On failure the record holds its defaults, in which the flags are true,
// so the result has to be checked before using it.
bool LeerDirectiva(int idDirectiva, TRDirectivaVenta& d)
{
    d = TRDirectivaVenta {};
    ConsultaSQL q(QStringLiteral("FrmDirectivasDeVentasABM"), QStringLiteral("MyQDirectivas"));
    if (!q.ejecutar(
            QStringLiteral("SELECT * FROM DirectivasDeVentas WHERE (Id_Directiva = %1)").arg(idDirectiva))
        || !q.siguiente())
        return false;
    d.IdDirectiva = idDirectiva;
    d.Nombre = q.valor(QStringLiteral("Nombre")).toString();
    d.IdPlazo = quint8(q.valor(QStringLiteral("Id_Plazo")).toUInt());
    d.FechoInicio = q.valor(QStringLiteral("FechoInicio")).toDate();
    d.FechoVto = q.valor(QStringLiteral("FechoVto")).toDate();
    d.IdDirectVenParam = quint8(q.valor(QStringLiteral("Id_DirectVenParam")).toUInt());
    d.AplicaATodosArt = q.valor(QStringLiteral("AplicaATodosArt")).toBool();
    d.AplicaATodosEmp = q.valor(QStringLiteral("AplicaATodosEmp")).toBool();
    d.AplicaATodosVendedor = q.valor(QStringLiteral("AplicaATodosVendedor")).toBool();
    d.AplicaATodosPtosVts = q.valor(QStringLiteral("AplicaATodosPtosVts")).toBool();
    d.Activa = q.valor(QStringLiteral("Activa")).toBool();
    d.Observacion = q.valor(QStringLiteral("Observacion")).toString();
    return true;
}

// Id 0 is refused silently, an empty name with a message. The record replaces all the editable
// columns, so it should come from LeerDirectiva before single fields are changed.
bool GrabarDirectiva(const TRDirectivaVenta& d)
{
    if (d.IdDirectiva == 0)
        return false;
    if (d.Nombre.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Debe establecer un nombre para la DirVítica"));
        return false;
    }
    // The values must be given in the order of %1 to %12, so a column added in the middle means
    // renumbering the rest. A date that is not valid is written as an unquoted NULL, which
    // LeerDirectiva turns back into an invalid date.
    return ejecuta(
        QStringLiteral(
            "UPDATE DirectivasDeVentas SET Nombre:= %1, Id_Plazo:= %2, FechoInicio:= %3, FechoVto:= %4, "
            "Id_DirectVenParam:= %5, AplicaATodosArt:= %6, AplicaATodosEmp:= %7, AplicaATodosVendedor:= %8, "
            "AplicaATodosPtosVts:= %9, Activa:= %10, Observacion:= %11 WHERE (Id_Directiva = %12)")
            .arg(SqlStr(d.Nombre.trimmed().left(80)))
            .arg(d.IdPlazo)
            .arg(d.FechoInicio.isValid() ? FechaSQL(d.FechoInicio) : QStringLiteral("NULL"),
                d.FechoVto.isValid() ? FechaSQL(d.FechoVto) : QStringLiteral("NULL"))
            .arg(d.IdDirectVenParam)
            .arg(bool01(d.AplicaATodosArt), bool01(d.AplicaATodosEmp), bool01(d.AplicaATodosVendedor),
                bool01(d.AplicaATodosPtosVts), bool01(d.Activa), SqlStr(d.Observacion))
            .arg(d.IdDirectiva));
}

// Marks the directive's row only; its associations keep their own state.
bool EliminarDirectiva(int idDirectiva)
{
    return quitar("DirectivasDeVentas", "Id_Directiva", idDirectiva);
}

bool AsociarEmpresasDirectiva(int idDirectiva, const QString& ids)
{
    return asociar("DirectivasDeVentasEmpresas", "Id_Empresa", "Empresas", "Id_Empresa", idDirectiva, ids);
}

// Source and target columns differ here: Id_Empresa of the company is stored as Id_EmpVend.
bool AsociarVendedoresDirectiva(int idDirectiva, const QString& ids)
{
    return asociar("DirectivasDeVentasVendedores", "Id_EmpVend", "Empresas", "Id_Empresa", idDirectiva, ids);
}

bool AsociarArticulosDirectiva(int idDirectiva, const QString& ids)
{
    return asociar(
        "DirectivasDeVentasArticulos", "Id_Articulo", "Articulos", "Id_Articulo", idDirectiva, ids);
}

// Inserts the pair directly, without looking the point of sale up first as asociar does for its
// ids. The final true keeps a failure quiet.
void AsociarPtoVtaDirectiva(int idDirectiva, int idPtoVta)
{
    if (idDirectiva != 0 && idPtoVta != 0)
        kSql.ejecuta(QStringLiteral("MyQDirectivas"),
            QStringLiteral("INSERT INTO DirectivasDeVentasPtosVtas(Id_Directiva, Id_PtoVta)VALUES(%1, %2)")
                .arg(idDirectiva)
                .arg(idPtoVta),
            true);
}

// The directive's id is needed besides the association's, because the flag is on the directive's
// row; both must belong together. If marking fails, && leaves the flag as it was.
bool QuitarEmpresaDirectiva(int idDirectiva, qint64 idAsociacion)
{
    return quitar("DirectivasDeVentasEmpresas", "Id_DirectivaEmp", idAsociacion)
        && reponerTodos(idDirectiva, "DirectivasDeVentasEmpresas", "AplicaATodosEmp");
}

bool QuitarVendedorDirectiva(int idDirectiva, qint64 idAsociacion)
{
    return quitar("DirectivasDeVentasVendedores", "Id_DirectivaVend", idAsociacion)
        && reponerTodos(idDirectiva, "DirectivasDeVentasVendedores", "AplicaATodosVendedor");
}

bool QuitarArticuloDirectiva(int idDirectiva, qint64 idAsociacion)
{
    return quitar("DirectivasDeVentasArticulos", "Id_DirectivaArt", idAsociacion)
        && reponerTodos(idDirectiva, "DirectivasDeVentasArticulos", "AplicaATodosArt");
}

// Takes no directive id and leaves AplicaATodosPtosVts unchanged.
bool QuitarPtoVtaDirectiva(qint64 idAsociacion)
{
    return quitar("DirectivasDeVentasPtosVtas", "Id_DirectivaPtoVta", idAsociacion);
}

// Marks by Id_Directiva, so no live row remains and reponerTodos arrives at TRUE.
bool QuitarTodasEmpresasDirectiva(int idDirectiva)
{
    return quitar("DirectivasDeVentasEmpresas", "Id_Directiva", idDirectiva)
        && reponerTodos(idDirectiva, "DirectivasDeVentasEmpresas", "AplicaATodosEmp");
}

bool QuitarTodosVendedoresDirectiva(int idDirectiva)
{
    return quitar("DirectivasDeVentasVendedores", "Id_Directiva", idDirectiva)
        && reponerTodos(idDirectiva, "DirectivasDeVentasVendedores", "AplicaATodosVendedor");
}

// Chooses the question by parameter, loads the row, asks, and writes once at the end, so
// cancelling either dialog leaves the row untouched.
bool CambiarValoresArticuloDirectiva(
    quint8 parametro, qint64 idDirectivaArt, const TDialogosValoresDirectiva& d)
{
    QString titulo;
    switch (parametro) {
    case 0:
        MsjInfo(QStringLiteral("Directiva sin parametros."));
        return false;
    case 1:
        titulo = QStringLiteral("Hasta Alcanzar o Superar el Importe");
        break;
    case 2:
        titulo = QStringLiteral("Hasta Alcanzar o Superar la Cantidad");
        break;
    case 4:
        titulo = QStringLiteral("Hasta un Stock mínimo de");
        break;
    case 5:
        titulo = QStringLiteral("Hasta alcanzar o superar el Importe de IVA");
        break;
    case kParamCambiaTipoPrecio:
    case kParamDescuentoCantidad:
        titulo = QStringLiteral("Hasta superar la Cantidad");
        break;
    default:
        return false; // 3 and 6 carry no value of their own
    }
    ConsultaSQL q(QStringLiteral("FrmDirectivasDeVentasABM"), QStringLiteral("MyQDirectivasArts"));
    if (!q.ejecutar(
            QStringLiteral("SELECT ValorVariant, TipoPrecio, Porcentaje FROM DirectivasDeVentasArticulos "
                           "WHERE (Id_DirectivaArt = %1)")
                .arg(idDirectivaArt))
        || !q.siguiente())
        return false;
    // The value is kept as text and may have a decimal comma: "12,5" becomes 12.5. A text with
    // thousands such as "1.234,5" would turn into "1.234.5", which does not convert and gives 0.
    double valor = q.valor(0).toString().trimmed().replace(u',', u'.').toDouble();
    quint8 tipoPrecio = quint8(q.valor(1).toUInt());
    double porcentaje = q.valor(2).toDouble();
    // Calling an empty std::function throws, so it is tested first; this test also covers the
    // second use of numero below.
    if (!d.numero || !d.numero(titulo, valor))
        return false;
    if (parametro == kParamCambiaTipoPrecio) {
        if (!d.tipoPrecio || !d.tipoPrecio(tipoPrecio))
            return false;
        // 127 stands for "every price" in the picker; a directive switches to one price: the first.
        if (tipoPrecio == 127)
            tipoPrecio = 2;
    } else if (parametro == kParamDescuentoCantidad) {
        if (!d.numero(QStringLiteral("Aplicar descuento %"), porcentaje))
            return false;
    }
    // Money decimals without thousands separators: the editor's check reads the text back as a number.
    const int decimales = GetDecimalesImporte();
    // The mask gets one 0 per decimal: 2 decimals give "0.00" and 1234.5 is stored as "1234.50"; 0
    // decimals give "0" without a point.
    const QString texto = FormatFloat(
        decimales > 0 ? QStringLiteral("0.") + QString(decimales, u'0') : QStringLiteral("0"), valor);
    // All three columns are written. Those the parameter did not ask about go back with the value
    // read above.
    return ejecuta(
        QStringLiteral("UPDATE DirectivasDeVentasArticulos SET ValorVariant:= %1, TipoPrecio:= %2, "
                       "Porcentaje:= %3 WHERE (Id_DirectivaArt = %4)")
            .arg(SqlStr(texto))
            .arg(tipoPrecio)
            .arg(SqlFloat(porcentaje, 9))
            .arg(idDirectivaArt));
}
