/*
 * Reads and changes a company's row, its additional data and the rows kept beside it, building the
 * SQL text here and running it on the shared data module connection. Lists go through abrirModelo
 * into a model, single rows through leerFila into a record, and one-statement changes through
 * ejecutar or, when text or binary values must be bound, ejecutarConValores. A full save starts
 * from the records given by LeerFilaEmpresa and LeerFilaEmpresaAux: the caller keeps them as
 * originals, edits copies, and GrabarFilaEmpresa writes just the differences. Removals are
 * logical, by changing Estado, so the row itself stays in its table.
 */
#include "EmpresasABMDatos.h"

#include "ArchivosServidor.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "Usuarios.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkString.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQueryModel>

namespace {

const QString kPropietario = QStringLiteral("FrmEmpresasABM");

// These masks go to GetFiltroSis, whose result is appended right after ")AND", so it has to be a
// complete SQL condition.
constexpr quint8 kFiltroNoEliminados = 0x20;
constexpr quint8 kFiltroVigentes = 0x60;
// BorrarEmpresaLogico uses this constant, while the functions for side rows and look-up lists
// write 22 straight into their SQL. A change of the value has to reach both.
constexpr int kEstadoEliminado = 22;

// Takes qint64 so that int ids and 64-bit row keys share one path. QString::number ignores the
// locale, so no thousands separator can get into the SQL.
QString n(qint64 v)
{
    return QString::number(v);
}

// Has to be asked before ConexionDtMod() is used. The module pointer is tested first, and && then
// skips the connection check when there is no module.
bool hayModulo()
{
    return DtModEmpresas && HayConexionDtMod();
}

bool ejecutar(const QString& componente, const QString& sql)
{
    return hayModulo() && EjecutaSQL(ConexionDtMod(), kPropietario, componente, sql);
}

// For values that cannot go safely through text building, such as file bytes and names typed by
// the user. The values must be in the order of the ? marks.
bool ejecutarConValores(const QString& componente, const QString& sql, const QVariantList& valores)
{
    return hayModulo() && EjecutaSQLConValores(ConexionDtMod(), sql, valores, kPropietario, componente);
}

// Fills a model with the complete result of a query. False means that there is no model, no
// connection or that the query failed; a query without rows still gives true.
bool abrirModelo(QSqlQueryModel* modelo, const QString& sql, const QString& componente)
{
    if (!modelo)
        return false;
    // Cleared before the connection check, so a failure leaves an empty list and not the rows of
    // the company shown before.
    modelo->clear();
    if (!hayModulo())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.ejecutar(sql))
        return false;
    modelo->setQuery(q.tomar());
    // QSqlQueryModel may load a long result in batches as a view scrolls. Fetching everything here
    // makes rowCount() the real total and lets a search by key reach the last row.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    return true;
}

// Gives the first row of a query. False covers both a failed query and one without rows, and in
// both cases fila ends up as an empty record, because it is reset before anything else.
bool leerFila(const QString& sql, const QString& componente, QSqlRecord& fila)
{
    fila = QSqlRecord();
    if (!hayModulo())
        return false;
    ConsultaSQL q(ConexionDtMod(), kPropietario, componente);
    if (!q.ejecutar(sql) || !q.siguiente())
        return false;
    fila = q.registro();
    return true;
}

// Column names are placed in the SQL between backticks and cannot be bound, so just ASCII letters,
// digits and underscore are accepted, with no digit first. "Id_Pais2" passes; "2Id" or a name
// holding a backtick does not.
bool esIdentificador(const QString& nombre)
{
    // \z matches at the very end of the text, whereas $ would also accept a name followed by a
    // line break.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\z"));
    return re.match(nombre).hasMatch();
}

bool esTexto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

} // namespace

// Walks the original record and appends one piece to sets and one value to valores for each
// changed column, so both lists stay the same length and in the same order. It appends without
// clearing, so the caller starts with empty lists.
void ColumnasCambiadas(const QSqlRecord& original, const QSqlRecord& editada, const QStringList& fijas, QStringList& sets,
    QVariantList& valores)
{
    for (int i = 0; i < original.count(); ++i) {
        const QString campo = original.fieldName(i);
        // A column missing from the edited record must be skipped here: value() would return an
        // invalid variant for it, which would count as blank and overwrite the stored data with
        // NULL.
        if (fijas.contains(campo, Qt::CaseInsensitive) || !esIdentificador(campo) || editada.indexOf(campo) < 0)
            continue;
        QVariant v = editada.value(campo);
        if (MismoValorColumna(original.value(i), v))
            continue;
        const QSqlField f = original.field(i);
        // Either side being text is enough, so a number placed in a text column is cut to length
        // as well.
        if (esTexto(v) || f.metaType().id() == QMetaType::QString) {
            QString t = v.toString();
            // QSqlField reports a negative length when it is unknown, and then nothing is cut.
            // With a length of 5, "abcdefg" becomes "abcde".
            if (f.length() > 0 && t.size() > f.length())
                t = t.left(f.length());
            // Trimming serves only for the blank test: "   " is written as NULL, but "  abc" keeps
            // its leading spaces. The test runs on the text already cut.
            v = t.trimmed().isEmpty() ? QVariant() : QVariant(t);
        }
        sets << QStringLiteral("`") + campo + QStringLiteral("` = ?");
        valores << v;
    }
}

bool LeerFilaEmpresa(int idEmpresa, QSqlRecord& fila)
{
    return leerFila(QStringLiteral("SELECT *\nFROM Empresas\nWHERE (Id_Empresa = ") + n(idEmpresa) + u')',
        QStringLiteral("MyQEmpresas"), fila);
}

// Here the company key is Id_Emp, not Id_Empresa as in the main table. When there is no such row,
// fila has no columns, and ColumnasCambiadas then finds nothing to change in it.
bool LeerFilaEmpresaAux(int idEmpresa, QSqlRecord& fila)
{
    return leerFila(QStringLiteral("SELECT *\nFROM EmpresasAux\nWHERE (Id_Emp = ") + n(idEmpresa)
            + QStringLiteral(")\nLIMIT 1"),
        QStringLiteral("MyQEmpAux"), fila);
}

// Compares in steps: blanks first, then numbers, then dates, and finally plain text. The order
// matters, because a blank would otherwise be converted to 0 or to an invalid date.
bool MismoValorColumna(const QVariant& a, const QVariant& b)
{
    const bool vaciaA = a.isNull() || (esTexto(a) && a.toString().isEmpty());
    const bool vaciaB = b.isNull() || (esTexto(b) && b.toString().isEmpty());
    // Two blanks are equal, and a blank never equals a value. So null against "" is no change, but
    // null against 0 is one and gets saved.
    if (vaciaA || vaciaB)
        return vaciaA == vaciaB;
    bool okA = false;
    bool okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    // At least one side must be of a non-text type. The number 5 and the text "5.0" are then
    // equal, while the texts "007" and "7" stay different, as codes with leading zeros need.
    const bool numericos = !esTexto(a) || !esTexto(b);
    // The tolerance absorbs the rounding of doubles, so 0.1 + 0.2 against 0.3 is not taken as an
    // edit.
    if (numericos && okA && okB)
        return qAbs(da - db) < 1e-9;
    // Comparing as dates avoids a false difference when one side holds a QDate and the other the
    // same day as text or with a time.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}

// Works out both sets of changes before opening the transaction. The originals should be the
// records as read from the server, because a column changed there by someone else in the meantime
// is overwritten only if it was also edited here.
bool GrabarFilaEmpresa(int idEmpresa, const QSqlRecord& original, const QSqlRecord& editada,
    const QSqlRecord& auxOriginal, const QSqlRecord& auxEditada)
{
    if (idEmpresa == 0 || !hayModulo())
        return false;
    QStringList sets;
    QVariantList valores;
    // The stamp columns are held back because FechaCambioDatos is added below by the statement
    // itself; leaving it out of this list could assign it twice.
    ColumnasCambiadas(original, editada,
        { QStringLiteral("Id_Empresa"), QStringLiteral("FechaCambioDatos"), QStringLiteral("LastUpdate") }, sets,
        valores);
    QStringList setsAux;
    QVariantList valoresAux;
    ColumnasCambiadas(auxOriginal, auxEditada, { QStringLiteral("Id_Emp"), QStringLiteral("Id_EmpAux") }, setsAux, valoresAux);
    // Leaving here means that a save without edits opens no transaction and does not move the
    // change date.
    if (sets.isEmpty() && setsAux.isEmpty())
        return true;
    // Empresas is updated even when only the additional data changed, since its row carries the
    // stamp. The lambda hands any failed statement to EjecutaTransaccion by returning false.
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        int filas = 0;
        // The stamp goes with the row it dates, so a refused or failed save leaves it as it was.
        QStringList todos = sets;
        // CURDATE() is part of the SQL and takes no ? mark, so it does not shift the bound values.
        // With one change, `Nombre` = "X", and company 7, the SET part reads "`Nombre` = ?,
        // FechaCambioDatos = CURDATE()" and the values are X, 7.
        todos << QStringLiteral("FechaCambioDatos = CURDATE()");
        QVariantList v = valores;
        // The id goes last because its ? mark is in the WHERE, after those of the SET part.
        v << idEmpresa;
        if (!EjecutaSQLConValores(ConexionDtMod(),
                QStringLiteral("UPDATE Empresas SET ") + todos.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE (Id_Empresa = ?)"),
                v, kPropietario, QStringLiteral("MyQEmpresas"), &filas))
            return false;
        // The additional row is updated and never inserted here; for a company without one setsAux
        // is empty and the work ends at this point.
        if (setsAux.isEmpty())
            return true;
        valoresAux << idEmpresa;
        return EjecutaSQLConValores(ConexionDtMod(),
            QStringLiteral("UPDATE EmpresasAux SET ") + setsAux.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE (Id_Emp = ?)"),
            valoresAux, kPropietario, QStringLiteral("MyQEmpAux"));
    });
}

// Counts the rows of Facturas for the company. BorrarEmpresaLogico does not call it, so a caller
// that wants to keep companies with documents has to ask for the count first.
int GetCantComprobantesEmpresaTodos(int idEmpresa)
{
    if (idEmpresa == 0 || !hayModulo())
        return 0;
    return ValorSQL(ConexionDtMod(),
        QStringLiteral("SELECT COUNT(Id_Comprobante) AS Result\nFROM Facturas\nWHERE (Id_Empresa = ") + n(idEmpresa)
            + QStringLiteral(")AND") + GetFiltroSis(kFiltroNoEliminados, QString()),
        kPropietario, QStringLiteral("MyQInt"))
        .toInt();
}

// Changes just the state, so rows in other tables that refer to the company id still find it.
bool BorrarEmpresaLogico(int idEmpresa)
{
    if (idEmpresa == 0 || !hayModulo())
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        if (!EjecutaSQL(ConexionDtMod(), kPropietario, QStringLiteral("MyQEmpresas"),
                QStringLiteral("UPDATE Empresas SET Estado = ") + n(kEstadoEliminado)
                    + QStringLiteral(" WHERE (Id_Empresa = ") + n(idEmpresa) + u')'))
            return false;
        // Logged after the UPDATE has succeeded and inside the same transaction, so a failed
        // statement returns before any log entry is made.
        RegistraLogUsuario(QStringLiteral("Eliminó Empresa"), QStringLiteral("EMPRESAS"), idEmpresa, kEstadoEliminado);
        return true;
    });
}

// Picks the query of one combo and hands it to abrirModelo. The switch has no default, so a
// compiler that warns about unhandled enumerators can point out a new list without its query. The
// zttables prefix reads from another database on the same connection.
bool AbrirListaEmpresaABM(TListaEmpresaABM lista, QSqlQueryModel* modelo)
{
    QString sql;
    QString componente;
    switch (lista) {
    case TListaEmpresaABM::CondicionesIVA:
        sql = QStringLiteral("SELECT Tipo, Nombre FROM zttables.CondicionesIVAQel WHERE Activo ORDER BY Tipo");
        componente = QStringLiteral("MyQCondIVA");
        break;
    case TListaEmpresaABM::TiposDocumento:
        sql = QStringLiteral(
            "SELECT Codigo, Descripcion FROM zttables.TipoDocumentos WHERE Activo ORDER BY Descripcion");
        componente = QStringLiteral("MyQTDocs");
        break;
    case TListaEmpresaABM::Paises:
        sql = QStringLiteral("SELECT Codigo, Denominacion FROM zttables.afip_paises ORDER BY Denominacion");
        componente = QStringLiteral("MyQPaises");
        break;
    case TListaEmpresaABM::Estados:
        sql = QStringLiteral(
            "SELECT Id_Estado, Nombre AS EstadoNombre FROM Estados WHERE Id_Estado IN (20, 45, 47) ORDER BY Id_Estado");
        componente = QStringLiteral("MyQEstados");
        break;
    case TListaEmpresaABM::Divisas:
        // Shows every state except 3 and 22, unlike the lists that ask for state 20. A NULL state
        // makes the condition NULL, so that row is left out too.
        sql = QStringLiteral("SELECT Codigo, Nombre FROM Divisas WHERE NOT (Estado IN (3, 22)) ORDER BY Codigo");
        componente = QStringLiteral("MyQDivisas");
        break;
    case TListaEmpresaABM::TiposPrecio:
        sql = QStringLiteral("SELECT Tipo, Nombre FROM TipoDePrecios ORDER BY Tipo");
        componente = QStringLiteral("MyQTipPrecios");
        break;
    case TListaEmpresaABM::CondicionesPago:
        sql = QStringLiteral(
            "SELECT Id_CondicionPago, Descripcion FROM CondicionesPago WHERE Estado = 20 ORDER BY Descripcion");
        componente = QStringLiteral("MyQCondPago");
        break;
    case TListaEmpresaABM::Categorias:
        sql = QStringLiteral(
            "SELECT Id_Categoria, Categoria FROM Empresas_Categorias WHERE Estado = 20 ORDER BY Categoria");
        componente = QStringLiteral("MyQCategoria");
        break;
    case TListaEmpresaABM::ListasEspeciales:
        // The first SELECT adds a row with a NULL key, which lets the user choose to have no
        // special list, and it also gives both columns their names. There is no ORDER BY, so no
        // row order is guaranteed.
        sql = QStringLiteral("SELECT NULL AS Id_ListaPrecioEsp, 'Sin precios especiales' AS NroDescripcion\n"
                             "UNION\n"
                             "SELECT Id_ListaPrecioEsp, CONCAT(NroLista, ' - ', Descripcion)\n"
                             "FROM ListasPreciosEspeciales WHERE NOT (Estado = 22)");
        componente = QStringLiteral("MyQListasEspeciales");
        break;
    case TListaEmpresaABM::TiposIBB:
        sql = QStringLiteral(
            "SELECT TipoIBB, Descripcion FROM zttables.Afip_TipoIBB WHERE Estado = 20 ORDER BY TipoIBB");
        componente = QStringLiteral("MyQTIBB");
        break;
    }
    return abrirModelo(modelo, sql, componente);
}

// ---- Zones and delivery places ------------------------------------------------------------------

bool AbrirZonasEmpresa(int idEmpresa, QSqlQueryModel* modelo)
{
    // The LEFT JOIN keeps a link whose zone is not found in ZONAS, with empty code and
    // description, so it can still be seen and removed by its key.
    return abrirModelo(modelo,
        QStringLiteral("SELECT EZ.Id_EmpZona, Z.Codigo AS `Código`, Z.Descripcion AS `Descripción`\n"
                       "FROM Empresas_Zonas EZ LEFT JOIN ZONAS Z ON (Z.Id_Zona = EZ.Id_Zona)\n"
                       "WHERE (EZ.Id_Empresa = ")
            + n(idEmpresa) + QStringLiteral(")AND(EZ.Estado = 20)\nORDER BY EZ.Id_EmpZona"),
        QStringLiteral("MyQEmpZonas"));
}

// Writes state 20, the one AbrirZonasEmpresa asks for, so the new zone appears when the list is
// opened again.
bool AgregarZonaEmpresa(int idEmpresa, int idZona)
{
    if (idEmpresa == 0 || idZona == 0)
        return false;
    return ejecutar(QStringLiteral("MySptTMP"),
        QStringLiteral("INSERT INTO Empresas_Zonas (Id_Empresa, Id_Zona, Estado) VALUES (") + n(idEmpresa)
            + QStringLiteral(", ") + n(idZona) + QStringLiteral(", 20)"));
}

// Takes the key of the link row, column 0 of AbrirZonasEmpresa, not the zone's own id. State 22
// drops it from that list.
bool QuitarZonaEmpresa(qint64 idEmpZona)
{
    return idEmpZona != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas_Zonas SET Estado = 22 WHERE (Id_EmpZona = ") + n(idEmpZona) + u')');
}

bool AbrirLugaresEntregaEmpresa(int idEmpresa, QSqlQueryModel* modelo)
{
    // CONCAT gives NULL as soon as one part is NULL, hence the IFNULL around each. With "Mitre
    // 10", "Rosario" and "Santa Fe" the text is "Mitre 10 - Rosario - Santa Fe"; when
    // CodigoProvincia is 1 the locality is left out, giving "Mitre 10 - Santa Fe".
    return abrirModelo(modelo,
        QStringLiteral("SELECT Id_EmpLugEntrega, Codigo,\n"
                       "       CONCAT(IFNULL(Direccion, ''), ' - ', IF(CodigoProvincia = 1, IFNULL(Provincia, ''),\n"
                       "              CONCAT(IFNULL(Localidad, ''), ' - ', IFNULL(Provincia, '')))) AS `Dirección`,\n"
                       "       Horario, Cod_Transporte AS `Cod.Transp`, Id_Transporte\n"
                       "FROM Empresas_LugaresEntrega\nWHERE (Id_Empresa = ")
            + n(idEmpresa) + QStringLiteral(")AND(Estado = 20)\nORDER BY Id_EmpLugEntrega"),
        QStringLiteral("MyQEmpLugEntrega"));
}

// ---- Tax-id certificates and exemptions ---------------------------------------------------------

bool AbrirConstanciasCUITEmpresa(int idEmpresa, QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT Id_EmpConsCUIT, FechaDesde AS `Fecha Desde`, FechaHasta AS `Fecha Hasta`\n"
                       "FROM Empresas_ConstanciasCuit\nWHERE (Id_Empresa = ")
            + n(idEmpresa) + QStringLiteral(")AND(Estado = 20)\nORDER BY FechaDesde"),
        QStringLiteral("MyQEmpConstCUIT"));
}

bool QuitarConstanciaCUIT(qint64 idConstancia)
{
    return idConstancia != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas_ConstanciasCuit SET Estado = 22 WHERE (Id_EmpConsCUIT = ")
                + n(idConstancia) + u')');
}

// A certificate without a picture is refused before any SQL runs. The picture is binary, so it
// travels as a bound value.
bool AgregarConstanciaCUIT(int idEmpresa, const QDate& desde, const QDate& hasta, const QByteArray& imagen)
{
    return idEmpresa != 0 && !imagen.isEmpty()
        && ejecutarConValores(QStringLiteral("MyTEmpConstanciasCUIT"),
            QStringLiteral("INSERT INTO Empresas_ConstanciasCUIT (Id_Empresa, FechaDesde, FechaHasta, Imagen, Estado)\n"
                           "VALUES (?, ?, ?, ?, 20)"),
            { idEmpresa, desde, hasta, imagen });
}

// The output arguments are assigned only once the row has been found, so on false they keep what
// the caller had in them.
bool LeerConstanciaCUIT(qint64 idConstancia, QByteArray& imagen, QDate& fechaHasta)
{
    QSqlRecord r;
    if (!leerFila(QStringLiteral("SELECT Imagen, FechaHasta\nFROM Empresas_ConstanciasCuit\nWHERE (Id_EmpConsCUIT = ")
                + n(idConstancia) + QStringLiteral(")AND") + GetFiltroSis(kFiltroVigentes, QString()),
            QStringLiteral("MyQGen"), r))
        return false;
    imagen = r.value(0).toByteArray();
    fechaHasta = r.value(1).toDate();
    return true;
}

bool AbrirExencionesEmpresa(int idEmpresa, QSqlQueryModel* modelo)
{
    // Crt is worked out on the server, so the list does not bring the certificate bytes of every
    // row; LeerCertificadoExencion fetches them one at a time.
    return abrirModelo(modelo,
        QStringLiteral("SELECT EI.Id_EmpExImp, A.Concepto AS Exenciones, EI.FechaHasta AS Hasta,\n"
                       "       IF(EI.CrtFileBin IS NULL, 'N', 'S') AS Crt\n"
                       "FROM Empresas_ExencionesImp EI\n"
                       "LEFT JOIN Entidades_AgentePercRet A ON (A.Id_AgentePercRet = EI.Id_AgentePercRet)\n"
                       "WHERE (EI.Id_Empresa = ")
            + n(idEmpresa) + QStringLiteral(")AND NOT(EI.Estado IN (3, 22))\nORDER BY EI.Id_EmpExImp"),
        QStringLiteral("MyQExenImp"));
}

// Estado is not named in the INSERT, so the table's own default applies. The text is built without
// bound values because it holds just numbers and a date literal.
bool AgregarExencionEmpresa(int idEmpresa, int idAgentePercRet, const QDate& fechaHasta)
{
    if (idEmpresa == 0 || idAgentePercRet == 0)
        return false;
    return ejecutar(QStringLiteral("MySptTMP"),
        QStringLiteral("INSERT INTO Empresas_ExencionesImp (Id_Empresa, Id_AgentePercRet, FechaAlta, FechaHasta, "
                       "Id_Usuario)\nVALUES (")
            + n(idEmpresa) + QStringLiteral(", ") + n(idAgentePercRet) + QStringLiteral(", CURDATE(), ")
            + (fechaHasta.isValid() ? FechaSQL(fechaHasta) : QStringLiteral("NULL")) + QStringLiteral(", ")
            + n(UsuarioActivo.IdUsuario) + u')');
}

// The certificate is emptied together with the state change. LeerCertificadoExencion looks at
// CrtFileBin and not at Estado, so this is what stops it from returning the file of a removed
// exemption.
bool EliminarExencionEmpresa(qint64 idExencion)
{
    return idExencion != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas_ExencionesImp SET Estado = 22, CrtFileBin = NULL WHERE (Id_EmpExImp = ")
                + n(idExencion) + u')');
}

// Replaces any certificate the exemption already had. The name is reduced to the bare file name
// and then to 80 characters, which can cost a very long name its extension.
bool GuardarCertificadoExencion(qint64 idExencion, const QString& nombreArchivo, const QByteArray& bytes)
{
    return idExencion != 0
        && ejecutarConValores(QStringLiteral("MyQGen"),
            QStringLiteral("UPDATE Empresas_ExencionesImp SET CrtFileName = ?, CrtFileBin = ? WHERE (Id_EmpExImp = ?)"),
            { NombreArchivoDeRuta(nombreArchivo).left(80), bytes, idExencion });
}

// An exemption without a stored certificate gives false, the same as one that does not exist, and
// leaves both output arguments untouched.
bool LeerCertificadoExencion(qint64 idExencion, QString& nombreArchivo, QByteArray& bytes)
{
    QSqlRecord r;
    if (!leerFila(QStringLiteral("SELECT CrtFileName, CrtFileBin\nFROM Empresas_ExencionesImp\nWHERE (Id_EmpExImp = ")
                + n(idExencion) + QStringLiteral(")AND(CrtFileBin IS NOT NULL)"),
            QStringLiteral("MyQGen"), r))
        return false;
    nombreArchivo = r.value(0).toString();
    bytes = r.value(1).toByteArray();
    return true;
}

// ---- Attached documents -------------------------------------------------------------------------

bool AbrirDocumentosEmpresa(int idEmpresa, QSqlQueryModel* modelo)
{
    return abrirModelo(modelo,
        QStringLiteral("SELECT Id_EmpDocumento, Fecha, FileName AS Documento\nFROM Empresas_Documentos\n"
                       "WHERE (Id_Empresa = ")
            + n(idEmpresa) + QStringLiteral(")AND(Estado = 20)\nORDER BY Fecha, Id_EmpDocumento"),
        QStringLiteral("MyQEmpDocs"));
}

QString NombreServidorDocumentoEmpresa(qint64 idEntidad, int idEmpresa, int aleatorio, const QString& archivo)
{
    return QStringLiteral("_DBsFiles/") + n(idEntidad) + u'E' + QStringLiteral("%1").arg(idEmpresa, 10, 10, QChar(u'0'))
        + u'@' + n(aleatorio) + u'_' + NombreArchivoDeRuta(archivo);
}

// Two names are kept: FileName, which the user sees and may change, and FileNameServer, which
// finds the stored bytes. A name that is blank once its path is removed is refused.
bool AgregarDocumentoEmpresa(int idEmpresa, const QString& nombreArchivo, const QByteArray& bytes)
{
    const QString nombre = NombreArchivoDeRuta(nombreArchivo).left(80);
    if (idEmpresa == 0 || nombre.trimmed().isEmpty() || !hayModulo())
        return false;
    return EjecutaTransaccion(ConexionDtMod(), kPropietario, [&] {
        // A stored name is never overwritten: a repeated random part is drawn again.
        for (int intento = 0; intento < 20; ++intento) {
            // bounded(99999) draws from 0 to 99998, a new number on each turn.
            const QString servidor = NombreServidorDocumentoEmpresa(GetIdEntidadActiva(), idEmpresa,
                int(QRandomGenerator::global()->bounded(99999)), nombre)
                                         .left(180);
            const QVariant existe = ValorSQL(ConexionDtMod(),
                QStringLiteral("SELECT COUNT(*) FROM ArchivosServidor WHERE (FileNameServer = ?)"), { servidor },
                kPropietario, QStringLiteral("MyQInt"));
            // An invalid result means the count could not be read, which says nothing about the
            // name being free, so the work stops instead of trying another one.
            if (!existe.isValid())
                return false;
            if (existe.toInt() > 0)
                continue;
            // The bytes go first and the row is inserted only if they were stored, so no row is
            // added for a file that failed. The first free name ends the loop, whatever the
            // result.
            return GuardarArchivoServidor(servidor, bytes, kPropietario)
                && EjecutaSQLConValores(ConexionDtMod(),
                    QStringLiteral("INSERT INTO Empresas_Documentos (Id_Empresa, Fecha, FileName, FileNameServer, "
                                   "Id_Usuario) VALUES (?, NOW(), ?, ?, ?)"),
                    { idEmpresa, nombre, servidor, UsuarioActivo.IdUsuario }, kPropietario,
                    QStringLiteral("MySptTMP"));
        }
        // Reached when all 20 names drawn were already taken.
        return false;
    });
}

// Works in two steps, from the row to the server name and from there to the bytes. nombreArchivo
// is already assigned when the second step fails, so use it only when the result is true.
bool LeerDocumentoEmpresa(qint64 idDocumento, QString& nombreArchivo, QByteArray& bytes)
{
    QSqlRecord r;
    if (!leerFila(QStringLiteral("SELECT FileName, FileNameServer\nFROM Empresas_Documentos\nWHERE (Id_EmpDocumento = ")
                + n(idDocumento) + u')',
            QStringLiteral("MyQEmpDocs"), r))
        return false;
    nombreArchivo = r.value(0).toString();
    bool existe = false;
    return LeerArchivoServidor(r.value(1).toString(), bytes, existe, kPropietario) && existe;
}

// Changes just the name shown. FileNameServer keeps the old name inside it, and must, because
// LeerDocumentoEmpresa uses it to find the bytes.
bool RenombrarDocumentoEmpresa(qint64 idDocumento, const QString& nombreArchivo)
{
    const QString nombre = nombreArchivo.trimmed().left(80);
    // Bound, not a literal: the literal builder would turn an apostrophe into an accent.
    return idDocumento != 0 && !nombre.isEmpty()
        && ejecutarConValores(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas_Documentos SET FileName = ? WHERE (Id_EmpDocumento = ?)"),
            { nombre, idDocumento });
}

// Only the row changes state; the bytes stored under its server name are not touched.
bool EliminarDocumentoEmpresa(qint64 idDocumento)
{
    return idDocumento != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas_Documentos SET Estado = 22 WHERE (Id_EmpDocumento = ") + n(idDocumento)
                + u')');
}

// ---- Cost centre and photo ----------------------------------------------------------------------

bool SetCentroDeCostosEmpresa(int idEmpresa, qint64 idSubCCCpto)
{
    return idEmpresa != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE Empresas SET Id_SubCCCpto = ") + SqlInt64(idSubCCCpto)
                + QStringLiteral(" WHERE (Id_Empresa = ") + n(idEmpresa) + u')');
}

// Clears the reference in the additional data and leaves the stored picture file alone.
bool QuitarFotoPerfilEmpresa(int idEmpresa)
{
    return idEmpresa != 0
        && ejecutar(QStringLiteral("MySptTMP"),
            QStringLiteral("UPDATE EmpresasAux SET FotoPerfilFileNameServer = NULL WHERE (Id_Emp = ") + n(idEmpresa)
                + u')');
}

// ---- Addresses handed to the browser ------------------------------------------------------------

QUrl DireccionWebEmpresa(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return QUrl();
    // Any "://" counts as a scheme typed by the user, so nothing is put before it even if the
    // scheme is not a web one; the check after parsing decides that.
    if (!t.contains(QStringLiteral("://")))
        t.prepend(QStringLiteral("http://"));
    // Strict mode makes a malformed text invalid instead of repairing it, so a phrase with spaces
    // typed in the web field is not opened as a page.
    const QUrl url(t, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // The host test catches a text that is only a scheme, which would otherwise pass with nothing
    // to open.
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return QUrl();
    return url;
}

QUrl DireccionMapaEmpresa(const QString& direccion, const QString& localidad, const QString& provincia,
    const QString& pais)
{
    const QString base = LeerIniString(QStringLiteral("Mapas"), QStringLiteral("Busqueda")).trimmed();
    QUrl url(base, QUrl::StrictMode);
    // A setting that is empty, malformed or not https falls back to the default search, so the
    // address search works without any configuration.
    if (base.isEmpty() || !url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        url = QUrl(QStringLiteral("https://www.google.com/maps/search/"));
    // Empty parts are not skipped: without a locality the text reads "Mitre 10, , Santa Fe,
    // Argentina".
    const QString texto = direccion + QStringLiteral(", ") + localidad + QStringLiteral(", ") + provincia
        + QStringLiteral(", ") + pais;
    // Every character of the address that means something in a query is escaped.
    url.setQuery(QStringLiteral("q=") + QString::fromLatin1(QUrl::toPercentEncoding(texto)), QUrl::StrictMode);
    return url;
}
