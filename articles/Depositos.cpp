/*
 * Reads and writes warehouses and the settings an article has in each of them. The settings go
 * through a record: it is loaded, or created and then loaded, by the pair of warehouse and
 * article, and written back by the row key obtained in that load. Warehouses themselves are edited
 * through a table model, whose new rows are filled by InicFilaDeposito and whose texts are fitted
 * by PreparaDepositoParaGrabar before they are submitted. The remaining functions turn ids into
 * names and fill the look-up lists. Without a program connection the reads give empty or false
 * results.
 */
#include "Depositos.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringList>

namespace {

const QString kPropietario = QStringLiteral("FrmDepositosABM");

// Rows in state 22 count as missing, so LeerOCreaDepositoArticulo adds a fresh row instead of
// reviving a deleted one.
QString leerDepositoArticulo(int idDeposito, int idArticulo)
{
    return QStringLiteral("SELECT *\nFROM Depositos_Articulos\nWHERE (Id_Deposito = ") + SqlInt(idDeposito)
        + QStringLiteral(")AND(Id_Articulo = ") + SqlInt(idArticulo)
        + QStringLiteral(")AND NOT(Estado = 22)\nLIMIT 1");
}

// The outputs are written only once a row has been found, so the callers clear them beforehand. A
// null observacion means the note is not wanted.
bool leer(int idDeposito, int idArticulo, TRDepositoArticulo& r, QString* observacion)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQDepArt"));
    if (!q.ejecutar(leerDepositoArticulo(idDeposito, idArticulo)) || !q.siguiente())
        return false;
    r.IdDeposArts = q.valor(QStringLiteral("Id_DeposArts")).toInt();
    r.IdDeposito = q.valor(QStringLiteral("Id_Deposito")).toInt();
    r.IdArticulo = q.valor(QStringLiteral("Id_Articulo")).toInt();
    r.Ubicacion = q.valor(QStringLiteral("Ubicacion")).toString().left(60);
    r.StockMinimo = q.valor(QStringLiteral("StockMinimo")).toDouble();
    r.StockMaximo = q.valor(QStringLiteral("StockMaximo")).toDouble();
    r.Estado = quint8(q.valor(QStringLiteral("Estado")).toUInt());
    if (observacion)
        *observacion = q.valor(QStringLiteral("Observacion")).toString();
    return true;
}

// The model receives the executed query itself through tomar. When there is no connection or the
// query fails, the model keeps what it had.
void abrirLista(QSqlQueryModel* modelo, const QString& sql, const QString& componente)
{
    if (!modelo || !HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, componente);
    if (q.ejecutar(sql))
        modelo->setQuery(q.tomar());
}

} // namespace

void LimpiaRDepositoArticulo(TRDepositoArticulo& r)
{
    r = TRDepositoArticulo {};
}

void GetCodigoNombreDeposito(int idDeposito, QString& codigo, QString& nombre)
{
    // Returns before clearing, so with id 0 the caller's previous texts survive; with another id
    // that is not found they end up empty.
    if (idDeposito == 0)
        return;
    codigo.clear();
    nombre.clear();
    if (!HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTMP"));
    if (q.ejecutar(QStringLiteral("SELECT Codigo, Nombre\nFROM Depositos\nWHERE (Id_Deposito = ")
            + SqlInt(idDeposito) + QStringLiteral(")\nLIMIT 1"))
        && q.siguiente()) {
        codigo = q.valor(0).toString();
        nombre = q.valor(1).toString();
    }
}

void GetCodNomDepositos(const QString& ids, QString& texto)
{
    texto.clear();
    // Eighteen digits at most always fit in a qint64, so toLongLong cannot overflow. Only the
    // numbers rebuilt from matching pieces reach the SQL: "3, x, 07" becomes "3,7".
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,18}$"));
    QStringList lista;
    for (const QString& pieza : ids.split(u',')) {
        const QString id = pieza.trimmed();
        if (entero.match(id).hasMatch())
            lista += QString::number(id.toLongLong());
    }
    if (lista.isEmpty() || !HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQTMP"));
    if (!q.ejecutar(
            QStringLiteral(
                "SELECT CONCAT(Codigo,' - ', Nombre)AS Result\nFROM Depositos\nWHERE (Id_Deposito IN (")
            + lista.join(u',') + QStringLiteral("))")))
        return;
    bool primera = true;
    while (q.siguiente()) {
        const QString t = q.valor(0).toString();
        // CONCAT is NULL, read here as empty text, when Codigo or Nombre is NULL. On the first row
        // that ends the call with an empty result; on a later row only the "; " is added. The
        // query has no ORDER BY, so the order of the ids in the list does not decide which row is
        // first.
        if (primera && t.isEmpty())
            return;
        primera = false;
        texto += t + QStringLiteral("; ");
    }
}

bool LeerDepositoArticulo(int idDeposito, int idArticulo, TRDepositoArticulo& r)
{
    LimpiaRDepositoArticulo(r);
    if (idDeposito == 0 || idArticulo == 0 || !HayConexionPrograma())
        return false;
    return leer(idDeposito, idArticulo, r, nullptr);
}

// Tries the read, inserts when it finds nothing, and reads again. A failed read is not
// distinguished from a missing row, so it also leads to the insert.
bool LeerOCreaDepositoArticulo(int idDeposito, int idArticulo, TRDepositoArticulo& r, QString& observacion)
{
    LimpiaRDepositoArticulo(r);
    observacion.clear();
    if (idDeposito == 0 || idArticulo == 0 || !HayConexionPrograma())
        return false;
    if (leer(idDeposito, idArticulo, r, &observacion))
        return true;
    if (!EjecutaSQL(kPropietario, QStringLiteral("MyQExec"),
            QStringLiteral("INSERT INTO Depositos_Articulos(Id_Deposito, Id_Articulo)VALUES(")
                + SqlInt(idDeposito) + QStringLiteral(", ") + SqlInt(idArticulo) + QStringLiteral(");")))
        return false;
    // The INSERT gives only the two ids, so this second read brings the new key, which
    // GrabaDepositoArticulo needs, and the values the table set by default.
    return leer(idDeposito, idArticulo, r, &observacion);
}

bool GrabaDepositoArticulo(const TRDepositoArticulo& r, const QString& observacion)
{
    // Key 0 means the record was never loaded from a row, so there is nothing to update.
    if (r.IdDeposArts == 0 || !HayConexionPrograma())
        return false;
    // The row is found by its key alone; the warehouse, article and state held in the record are
    // not written, so changing them in memory has no effect here.
    return EjecutaSQL(kPropietario, QStringLiteral("MyQExec"),
        QStringLiteral("UPDATE Depositos_Articulos\n  SET Ubicacion   := ") + SqlStr(r.Ubicacion.left(60))
            + QStringLiteral(",\n      StockMinimo := ") + SqlFloat(r.StockMinimo, 9)
            + QStringLiteral(",\n      StockMaximo := ") + SqlFloat(r.StockMaximo, 9)
            + QStringLiteral(",\n      Observacion := ") + SqlStr(observacion.left(255))
            + QStringLiteral("\nWHERE(Id_DeposArts = ") + SqlInt(r.IdDeposArts) + QStringLiteral(");"));
}

QSqlTableModel* CreaModeloDepositos(QObject* padre)
{
    QSqlTableModel* modelo
        = CreaModeloTablaSimple(padre, QStringLiteral("Depositos"), QStringLiteral("Id_Deposito"), 33);
    // In Qt, setFilter queries again at once if the model is already selected; otherwise the
    // filter applies from the next select().
    modelo->setFilter(GetFiltroPtoVtaDenegados(33, QString()));
    return modelo;
}

void InicFilaDeposito(QSqlTableModel* modelo, int fila, const QString& nombreProvincia)
{
    if (!modelo || fila < 0)
        return;
    // A column name the model does not have gives index -1, and setData then refuses the value
    // without any message.
    const auto poner = [&](const char* campo, const QVariant& valor) {
        modelo->setData(modelo->index(fila, modelo->fieldIndex(QLatin1String(campo))), valor);
    };
    poner("Id_Entidad", GetIdEntidadActiva());
    poner("Id_Pais", kPaisArgentina);
    poner("Pais", QStringLiteral("ARGENTINA"));
    poner("CodigoProvincia", kProvinciaCapitalFederal);
    poner("Provincia", nombreProvincia.left(20));
    poner("Numero", 0);
    poner("Estado", 20);
}

// Has to run before the row is submitted, because it changes the model's cells and not the table.
// Nulls stay null, and a text is rewritten only when it exceeds its length.
void PreparaDepositoParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    static const struct {
        const char* campo;
        int largo;
    } textos[] = { { "Codigo", 10 }, { "Nombre", 60 }, { "Pais", 40 }, { "Provincia", 20 },
        { "Localidad", 20 }, { "CodPostal", 10 }, { "Calle", 60 }, { "CalleEntre1", 60 },
        { "CalleEntre2", 60 }, { "Barrio", 60 }, { "Manzana", 60 }, { "Torre", 60 }, { "UF", 60 },
        { "Piso", 20 }, { "Horario", 20 }, { "Telefono", 20 }, { "EMail", 40 }, { "Contaco", 60 } };
    for (const auto& t : textos) {
        const QModelIndex i = modelo->index(fila, modelo->fieldIndex(QLatin1String(t.campo)));
        const QVariant v = modelo->data(i);
        if (!v.isNull() && v.toString().size() > t.largo)
            modelo->setData(i, v.toString().left(t.largo));
    }
    // The code is read again after the cut, so both steps add up: "deposito-norte" is cut to
    // "deposito-n" and stored as "DEPOSITO-N".
    const QModelIndex codigo = modelo->index(fila, modelo->fieldIndex(QStringLiteral("Codigo")));
    if (!modelo->data(codigo).isNull())
        modelo->setData(codigo, modelo->data(codigo).toString().toUpper());
}

qint64 IdUltimoDeposito(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}

void AbrirPaisesDepositos(QSqlQueryModel* modelo)
{
    abrirLista(modelo,
        QStringLiteral("SELECT Codigo, Denominacion\nFROM zttables.afip_paises\nORDER BY Denominacion"),
        QStringLiteral("MyQPaises"));
}

void AbrirProvinciasDepositos(QSqlQueryModel* modelo)
{
    abrirLista(modelo,
        QStringLiteral("SELECT Id_Provincia, Provincia\nFROM zttables.provincias\nORDER BY Provincia"),
        QStringLiteral("MyQProvincias"));
}

// The list depends on the province, so it has to be opened again each time another province is
// chosen.
void AbrirLocalidadesDepositos(QSqlQueryModel* modelo, int idProvincia)
{
    abrirLista(modelo,
        QStringLiteral("SELECT Id_Localidad, Localidad\nFROM zttables.Localidades\nWHERE (Id_Provincia = ")
            + QString::number(idProvincia) + QStringLiteral(")\nORDER BY Localidad"),
        QStringLiteral("MyQLocalidades"));
}
