/*
 * Proposes the next automatic code of an object, moves its counter on, saves a quickly created
 * article and feeds the codification screen. Asking for a code only reads the codification row and
 * formats it, so a proposal that is given up uses no number. The counter moves in a separate step,
 * which the quick creation takes inside its own transaction, after the article is inserted.
 * Reading, locking and advancing share one condition, so they address the same rows.
 */
#include "Codificacion.h"

#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModArticulos.h"
#include "FiltroSis.h"
#include "TablasSimples.h"
#include "qmkGanchos.h"
#include "qmkString.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace GanchosCodificacion {
std::function<void(const TRArticulo& art)> imputarCuentaNuevoArticulo;
} // namespace GanchosCodificacion

namespace {

const QString kPropietario = QStringLiteral("DtModArticulos");

// The text ends without a line break or semicolon; callers that add LIMIT or FOR UPDATE must start
// their piece with a line break.
QString condicionObjeto(quint8 idObjeto, quint8 idConjuntoArt)
{
    return QStringLiteral("WHERE (Id_Objeto = ") + QString::number(idObjeto)
        + QStringLiteral(")AND(Id_ConjuntoArt = ") + QString::number(idConjuntoArt)
        + QStringLiteral(")\n      AND ") + GetFiltroSis(33, QString());
}

// When the statement fails the model keeps what it showed before. The executed query is handed
// over to the model because the local object ends with this function.
void abrirLista(QSqlQueryModel* modelo, const QString& sql, const QString& componente)
{
    if (!modelo || !HayConexionPrograma())
        return;
    ConsultaSQL q(kPropietario, componente);
    if (q.ejecutar(sql))
        modelo->setQuery(q.tomar());
}

} // namespace

// With prefix "ab@cs ", branch "03", fill "0", total length 10 and number 57, the prefix becomes
// "AB03", six places are left and the result is "AB03000057".
QString ArmaCodigoAutomatico(const QString& prefijo, const QString& codSucursal, bool completa,
    const QString& relleno, int largoTotal, qint64 proxNro)
{
    QString p = prefijo;
    while (!p.isEmpty() && p.back().isSpace())
        p.chop(1);
    // Upper case comes first so that "@cs" typed in lower case is also found, while the branch
    // code put in its place keeps its own case.
    p = p.toUpper().replace(kPlaceholderSucursal, codSucursal.trimmed());
    QString numero = QString::number(proxNro);
    // Measured after the branch code has gone in, so a longer branch code leaves fewer places for
    // the number.
    const int ancho = largoTotal - int(p.size());
    if (completa && ancho > 0) {
        if (numero.size() < ancho)
            numero = numero.rightJustified(ancho, relleno.isEmpty() ? QChar(u' ') : relleno.at(0));
        else
            numero.truncate(ancho);
    }
    return p + numero;
}

bool GetProxCodigoAutomatico(quint8 IdObjeto, quint8 IdConjuntoArt, QString& Codigo)
{
    Codigo.clear();
    if (IdObjeto == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCodificacion"));
    if (!q.ejecutar(QStringLiteral("SELECT *\nFROM Codificacion\n") + condicionObjeto(IdObjeto, IdConjuntoArt)
            + QStringLiteral("\nLIMIT 1"))
        || !q.siguiente())
        return false;
    Codigo = ArmaCodigoAutomatico(q.valor(QStringLiteral("Prefijo")).toString(),
        GetCodSucursal(GetIdSucursalActiva()), q.valor(QStringLiteral("CompletaCharRelleno")).toBool(),
        q.valor(QStringLiteral("CharRelleno")).toString(), q.valor(QStringLiteral("LargoTotal")).toInt(),
        q.valor(QStringLiteral("ProxNroCodigo")).toLongLong());
    return !Codigo.isEmpty();
}

// Object 0 and a closed connection answer true because there is nothing to advance. A caller
// inside a transaction can therefore take false as a reason to give up.
bool IncProxNroCodigo(quint8 IdObjeto, quint8 IdConjuntoArt)
{
    if (IdObjeto == 0 || !HayConexionPrograma())
        return true;
    // The server adds to the value it holds at that moment; writing back the number read for the
    // proposal would lose an increment made in between.
    return EjecutaSQL(kPropietario, QStringLiteral("MyQIncCodificacion"),
        QStringLiteral("UPDATE Codificacion\n  SET ProxNroCodigo := (ProxNroCodigo + 1)\n")
            + condicionObjeto(IdObjeto, IdConjuntoArt));
}

TAltaRapida GrabaArticuloAltaRapida(
    TRArticulo& art, const QString& codigo, const QString& descripcion, bool codigoSugerido, quint8 idConjuntoArt)
{
    if (!HayConexionPrograma())
        return TAltaRapida::Fallo;
    TRArticulo nuevo;
    TAltaRapida resultado = TAltaRapida::Fallo;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        // Set again inside the body, so that the outcome of an earlier run could not survive if
        // the body were run more than once.
        resultado = TAltaRapida::Fallo;
        // A code typed by the user neither comes from the counter nor advances it, so the row
        // needs no lock. For a proposed code the lock must come before the check below, or two
        // workstations could both find the code free.
        if (codigoSugerido) {
            ConsultaSQL bloqueo(kPropietario, QStringLiteral("MyQCodificacion"));
            if (!bloqueo.ejecutar(QStringLiteral("SELECT Id_Codificacion\nFROM Codificacion\n")
                    + condicionObjeto(kObjetoArticulos, idConjuntoArt) + QStringLiteral("\nFOR UPDATE")))
                return false;
        }
        // A locking read sees what another workstation committed while this one waited.
        bool leido = false;
        // The code is cut to 20 characters just as it is when stored, so the check compares the
        // value that would really be written.
        const int existentes = ValorSQL(Ganchos::Conexion(),
            QStringLiteral("SELECT COUNT(*)\nFROM Articulos\nWHERE ") + GetFiltroPtoVtaDenegados(33, QString())
                + QStringLiteral("\n      AND(Codigo = ?)\nLOCK IN SHARE MODE"),
            { codigo.left(20) }, kPropietario, QStringLiteral("MyQArticulo"), &leido)
                                   .toInt();
        // Without this test a failed read, which gives no count, would pass for a code that is
        // free.
        if (!leido)
            return false;
        if (existentes > 0) {
            // The body has to return false here as for a failure; this value is what lets the
            // caller tell a taken code from an error.
            resultado = TAltaRapida::CodigoExistente;
            return false;
        }
        // The defaults go in first, since the fields assigned afterwards must replace them.
        InicArticulo(nuevo);
        nuevo.Codigo = codigo.left(20);
        nuevo.CodigoExtenso = codigo.left(20);
        nuevo.Descripcion = descripcion.left(120);
        if (!InsertaArticulo(nuevo))
            return false;
        if (codigoSugerido && !IncProxNroCodigo(kObjetoArticulos, idConjuntoArt))
            return false;
        resultado = TAltaRapida::Grabado;
        return true;
    });
    // The body may have set Grabado and the transaction still fail at its end, so any value but
    // CodigoExistente is turned into Fallo.
    if (!ok)
        return resultado == TAltaRapida::CodigoExistente ? resultado : TAltaRapida::Fallo;
    // The work is done on a separate record and copied only now, which keeps the caller's article
    // untouched on every failing path.
    art = nuevo;
    return TAltaRapida::Grabado;
}

QSqlTableModel* CreaModeloCodificacion(QObject* padre)
{
    return CreaModeloTablaSimple(padre, QStringLiteral("Codificacion"), QStringLiteral("Id_Codificacion"), 33);
}

void AbrirObjetosCodificacion(QSqlQueryModel* modelo)
{
    abrirLista(modelo, QStringLiteral("SELECT Id_Objeto, Descripcion\nFROM zttables.Objetos\nORDER BY Id_Objeto"),
        QStringLiteral("MyQObjetos"));
}

void AbrirConjuntosCodificacion(QSqlQueryModel* modelo)
{
    // Orden is -1 for the empty entry, which sorts it ahead of a set with code 0. The ORDER BY
    // applies to the whole union, the filter only to its second half.
    abrirLista(modelo,
        // The empty first entry is "no set" (0), so a row can be taken back from a set.
        QStringLiteral("SELECT 0 AS Id_Conjunto, '' AS CodNom, -1 AS Orden\nUNION ALL\n"
                       "SELECT Id_Conjunto, CONCAT(CodConjunto,' - ',Nombre) AS CodNom, CodConjunto AS Orden\n"
                       "FROM Articulos_Conjuntos\nWHERE ")
            + GetFiltroSis(33, QString()) + QStringLiteral("\nORDER BY Orden"),
        QStringLiteral("MyQConjuntos"));
}

bool ExisteCodificacionObjeto(int idObjeto)
{
    if (!HayConexionPrograma())
        return false;
    return ValorSQL(QStringLiteral("SELECT COUNT(*)\nFROM Codificacion\nWHERE (Id_Objeto = ") + QString::number(idObjeto)
            + QStringLiteral(")\n      AND ") + GetFiltroSis(33, QString()),
               kPropietario, QStringLiteral("MyQInt"))
               .toInt()
        > 0;
}

void PreparaCodificacionParaGrabar(QSqlTableModel* modelo, int fila)
{
    if (!modelo || fila < 0)
        return;
    const auto indice = [&](const char* campo) { return modelo->index(fila, modelo->fieldIndex(QLatin1String(campo))); };
    const auto texto = [&](const char* campo) { return modelo->data(indice(campo)).toString(); };
    modelo->setData(indice("Id_Entidad"), GetIdEntidadActiva());
    modelo->setData(indice("Prefijo"), texto("Prefijo").toUpper().left(5));
    modelo->setData(indice("Objeto"), texto("Objeto").left(60));
    modelo->setData(indice("CharRelleno"), texto("CharRelleno").left(1));
    // An object not yet chosen reads as 0 and so loses its set as well.
    if (modelo->data(indice("Id_Objeto")).toInt() != kObjetoArticulos)
        modelo->setData(indice("Id_ConjuntoArt"), 0);
    // Only a missing state becomes 20; a state already in the row is kept.
    if (modelo->data(indice("Estado")).isNull())
        modelo->setData(indice("Estado"), 20);
}

qint64 IdUltimaCodificacion(const QSqlTableModel* modelo)
{
    return IdUltimaAltaTablaSimple(modelo);
}
