/*
 * Keeps the collection media, groups a month's unpaid instalments into numbered batches, and turns
 * a batch into a direct-debit file with its summary, or into coupon barcode digits.
 * ComprobantesCandidatosLote proposes document ids, GenerarLoteMedioCobro checks them again under
 * locks and stores them, and ArmaWIdsCompINFromLote and ComprobantesLote bring them back as
 * records. EnviarDebitoDirecto takes those records through validation, file writing, connection
 * and upload, in that order. Coupons take another path: DigitosCodigoBarrasCupon builds the
 * digits, and AgregaDigitoVerificador must then accept and close them. The medium's row ties it
 * together, holding the next batch number, the output folder, the assigned id and the FTP account.
 */
#include "MediosCobrosElectronicos.h"

#include "CertificadosFE.h"
#include "ConsultaSQL.h"
#include "Cp1252.h"
#include "DtMod.h"
#include "Empresas.h"
#include "FiltroSis.h"
#include "TesoreriaSQL.h"
#include "Txt.h"
#include "ZtWinReg.h"
#include "qmkFecha.h"
#include "qmkFtp.h"
#include "qmkMensajes.h"
#include "qmkNumero.h"
#include "qmkString.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace Tesoreria;

namespace {

const QString kPropietario = QStringLiteral("MediosCobrosElectronicos");
// The kind and state are shared by the candidate search and by the locked check in
// GenerarLoteMedioCobro. Both must use the same pair, or the search would offer documents that the
// batch then drops.
constexpr int kTipoCuota = 39;
constexpr int kEstadoImpago = 2;
// The batch queries exclude this value through the literal list (3, 22), so a change here has to
// be made there too; otherwise the documents of a deleted batch would stay taken.
constexpr int kEstadoBorradoLote = 3;
// The weights of the coupon's check digit, by position from the first digit.
const QString kPesosDigitoVerificador = QStringLiteral("1357935793579357935793579357935793579357935");

QString Corta(const QString& texto, int largo)
{
    return texto.left(largo);
}

QString RellenaIzq(const QString& texto, int largo, QChar c)
{
    // The false argument turns truncation off: the width is a minimum, and a longer text comes
    // back whole. Callers that need an exact width add left() themselves.
    return texto.rightJustified(largo, c, false);
}

QString ConBarra(const QString& carpeta)
{
    // An empty folder becomes "/", so callers have to reject a blank path on the original value
    // and not on this result.
    return carpeta.endsWith(u'/') ? carpeta : carpeta + u'/';
}

} // namespace

void LimpiaRMedioCobroElect(TRMedioCobroElect& r)
{
    // The FTP part is cleared while it still holds the password's buffer. Assigning the new record
    // first would let go of that buffer before it could be overwritten.
    LimpiaRFtp(r.Ftp);
    r = TRMedioCobroElect {};
}

// Returns an empty text in two different cases: an empty password, or no installation key.
// GrabarMedioCobroElectronico tells them apart by looking at the original password.
QString CifrarClaveFtp(const QString& clave)
{
    if (clave.isEmpty())
        return QString();
    const QString instalacion = ClaveInstalacionIni();
    if (instalacion.isEmpty())
        return QString();
    return QString::fromLatin1(CifrarClaveFE(clave.toUtf8(), instalacion));
}

bool DescifrarClaveFtp(const QString& guardada, QString& clave)
{
    // On failure clave is left untouched. On success, a marked value is decoded from the decrypted
    // bytes, while a plain one is taken straight from guardada, because toLatin1 would replace
    // characters outside Latin-1.
    QByteArray plano;
    if (!DescifrarClaveFE(guardada.toLatin1(), ClaveInstalacionIni(), plano))
        return false;
    // Plain values stored before come back as they were; encrypted ones were UTF-8.
    clave = guardada.startsWith(QLatin1String("NVGCM1:")) ? QString::fromUtf8(plano) : guardada;
    // The decrypted bytes are overwritten before the buffer is released, so the password does not
    // linger in it.
    plano.fill('\0');
    return true;
}

bool LeerMedioCobroElectronico(int id, TRMedioCobroElect& r)
{
    // Clearing first means that a false return leaves an empty record, not the data of the medium
    // read before.
    LimpiaRMedioCobroElect(r);
    if (!HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQGral"));
    if (!q.preparar(QStringLiteral("SELECT * FROM MediosCobrosElectronicos\nWHERE (Id_McElectronico = ?)")))
        return false;
    q.enlazar(0, id);
    if (!q.ejecutarPreparada() || !q.siguiente())
        return false;
    // A NULL column reads as an empty text or as 0, which mirrors the saving side, where empty
    // texts and zero ids are written as NULL.
    const auto t = [&](const char* c) { return q.valor(QLatin1String(c)).toString(); };
    const auto n = [&](const char* c) { return q.valor(QLatin1String(c)).toInt(); };
    r.IdMcElectronico = n("Id_McElectronico");
    r.IdEntidad = n("Id_Entidad");
    r.FechaHoraAlta = q.valor(QStringLiteral("FechaHoraAlta")).toDate();
    r.IdMcElectEntidad = n("Id_McElectEntidad");
    r.Descripcion = Corta(t("Descripcion"), 80);
    r.IdAsignado = Corta(t("IdAsignado"), 20);
    r.IdBanco = n("Id_Banco");
    r.ProxNroLote = n("ProxNroLote");
    r.Metodo = quint8(n("Metodo"));
    r.FrmCupon = Corta(t("FrmCupon"), 20);
    r.PathPDfsOUT = Corta(t("PathPdfsOUT"), 120);
    r.Ftp.Server = Corta(t("FTPServer"), 80);
    r.Ftp.Port = quint16(n("FTPPort"));
    r.Ftp.User = Corta(t("FTPUser"), 40);
    // A password that cannot be decrypted does not fail the read: the medium is returned with an
    // empty one, and the result is still true.
    if (!DescifrarClaveFtp(t("FTPPsw"), r.Ftp.Psw))
        r.Ftp.Psw.clear();
    r.Ftp.PathInic = Corta(t("FTPPathEnvio"), 80);
    r.FtpSinTLS = q.valor(QStringLiteral("FTPSinTLS")).toBool();
    r.Observacion = t("Observacion");
    r.FTPPathRespuesta = Corta(t("FTPPathRespuesta"), 80);
    r.ContactoNombre = t("ContactoNombre");
    r.ContactoHorario = t("ContactoHorario");
    r.ContactoTelefono = t("ContactoTelefono");
    r.ContactoMail = t("ContactoMail");
    return true;
}

// Writes the whole record except its creation date and its state, which are absent from the column
// list. The same list serves INSERT and UPDATE, since both accept the SET form.
bool GrabarMedioCobroElectronico(TRMedioCobroElect& r)
{
    if (!HayConexionPrograma())
        return false;
    QString clave = CifrarClaveFtp(r.Ftp.Psw);
    // An empty result for a password that was given means it could not be encrypted. Stopping here
    // keeps it from being stored as NULL, and nothing has been written yet.
    if (!r.Ftp.Psw.isEmpty() && clave.isEmpty()) {
        MsjError(QStringLiteral(
            "No hay clave de instalación (ClaveCifrado) para proteger la clave del servidor FTP."));
        return false;
    }
    // Texts are trimmed and cut to the column's width before the empty test, so a text of blanks
    // is stored as NULL.
    const auto txt = [](const QString& s, int largo) {
        const QString v = s.trimmed().left(largo);
        return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
    };
    const auto num = [](int v) { return v == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v); };
    // The order must match the placeholders in columnas one by one, because binding is by
    // position; a new column has to be added at the same place in both. Two values get defaults: a
    // batch number of 0 or less becomes 1, and port 0 becomes 21.
    const QVariantList valores { num(r.IdEntidad), num(r.IdMcElectEntidad), txt(r.Descripcion, 80),
        txt(r.IdAsignado, 20), num(r.IdBanco), r.ProxNroLote <= 0 ? 1 : r.ProxNroLote, int(r.Metodo),
        txt(r.FrmCupon, 20), txt(r.PathPDfsOUT, 120), txt(r.Observacion, 65535), txt(r.Ftp.Server, 80),
        int(r.Ftp.Port == 0 ? 21 : r.Ftp.Port), txt(r.Ftp.User, 40), txt(clave, 255), txt(r.Ftp.PathInic, 80),
        txt(r.FTPPathRespuesta, 80), r.FtpSinTLS, txt(r.ContactoNombre, 60), txt(r.ContactoHorario, 60),
        txt(r.ContactoTelefono, 40), txt(r.ContactoMail, 80) };
    // QString copies share data until one is changed, so filling clave detaches it and the value
    // already held in valores stays intact for binding.
    clave.fill(u'\0');
    const QString columnas = QStringLiteral(
        "Id_Entidad = ?, Id_McElectEntidad = ?, Descripcion = ?, IdAsignado = ?, Id_Banco = ?, ProxNroLote = "
        "?, "
        "Metodo = ?, FrmCupon = ?, PathPdfsOUT = ?, Observacion = ?, FTPServer = ?, FTPPort = ?, FTPUser = "
        "?, "
        "FTPPsw = ?, FTPPathEnvio = ?, FTPPathRespuesta = ?, FTPSinTLS = ?, ContactoNombre = ?, "
        "ContactoHorario = ?, ContactoTelefono = ?, ContactoMail = ?");
    return EnTransaccion(kPropietario, [&] {
        ConsultaSQL q(kPropietario, QStringLiteral("MyQMcE"));
        const bool nuevo = r.IdMcElectronico == 0;
        if (!q.preparar(nuevo ? QStringLiteral("INSERT INTO MediosCobrosElectronicos SET ") + columnas
                              : QStringLiteral("UPDATE MediosCobrosElectronicos SET ") + columnas
                        + QStringLiteral(" WHERE Id_McElectronico = ?")))
            return false;
        for (int i = 0; i < valores.size(); ++i)
            q.enlazar(i, valores[i]);
        // The UPDATE has one more placeholder than valores, at the end; its index is therefore
        // valores.size().
        if (!nuevo)
            q.enlazar(int(valores.size()), r.IdMcElectronico);
        if (!q.ejecutarPreparada())
            return false;
        if (nuevo)
            r.IdMcElectronico = int(q.idInsertado());
        return true;
    });
}

bool EliminarMedioCobroElectronico(int id)
{
    // The row is marked and not removed, so batches that refer to this medium can still find it.
    return Escribir(kPropietario, QStringLiteral("MyQMcE"),
        { QStringLiteral("UPDATE MediosCobrosElectronicos SET Estado = 22 WHERE Id_McElectronico = %1")
                .arg(id) });
}

QString GetEntidadMedioCobro(qint16 idEntidad)
{
    if (idEntidad == 0 || !HayConexionPrograma())
        return QString();
    return ValorSQL(QStringLiteral("SELECT GetEntidadMedioCobroElectronico(%1) AS Result;").arg(idEntidad),
        kPropietario, QStringLiteral("MyQStr"))
        .toString();
}

// ---- Lists ------------------------------------------------------------------------------------------

bool AbrirMediosCobroModelo(QSqlQueryModel* modelo)
{
    // The id breaks ties, so media with the same description keep a stable order between
    // refreshes.
    QStringList sql { QStringLiteral("SELECT *"), QStringLiteral("FROM MediosCobrosElectronicos"),
        QStringLiteral("WHERE ") + GetFiltroSis(0x21, QString()),
        QStringLiteral("ORDER BY Descripcion, Id_McElectronico") };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQMcE"));
}

bool AbrirEntidadesCobroModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral(
            "SELECT Id_McElectEntidad, EntidadMPE FROM MediosCobrosElectronicosEntidades WHERE Estado = 20 "
            "ORDER BY Id_McElectEntidad"),
        QStringLiteral("MyQEntidades"));
}

bool AbrirBancosPropiosModelo(QSqlQueryModel* modelo)
{
    // The filter's text follows an AND, so GetFiltroSis has to return a complete condition; an
    // empty one would break the statement.
    return DtMod->AbrirModelo(modelo,
        QStringLiteral("SELECT Id_Empresa, CONCAT(Codigo, ' - ', Nombre) AS CodNom\nFROM Empresas\nWHERE "
                       "(Clase = 'B') AND ")
            + GetFiltroSis(0x21, QString()) + QStringLiteral("\nORDER BY Nombre"),
        QStringLiteral("MyQBancos"));
}

bool AbrirCategoriasEmpresaModelo(QSqlQueryModel* modelo)
{
    return DtMod->AbrirModelo(modelo,
        QStringLiteral(
            "SELECT Id_Categoria, Categoria FROM Empresas_Categorias WHERE Estado = 20 ORDER BY Categoria"),
        QStringLiteral("MyQCategorias"));
}

bool AbrirLotesModelo(QSqlQueryModel* modelo)
{
    // The count is a subquery and not a join, so a batch without document rows is still listed,
    // with CantComp 0. The filter receives the alias MCEL because that is the name the batches
    // table has in this query.
    const QStringList sql { QStringLiteral("SELECT MCEL.*,"),
        QStringLiteral("       (SELECT COUNT(*) FROM MediosCobrosElectLotesComprobantes AS C"),
        QStringLiteral("         WHERE C.Id_McElectronicoLote = MCEL.Id_McElectronicoLote) AS CantComp,"),
        QStringLiteral("       GetUsuario(MCEL.Id_Usuario) AS Usuario,"),
        QStringLiteral("       GetNombreEstado(MCEL.Estado) AS EstadoSTR"),
        QStringLiteral("FROM MediosCobrosElectronicosLotes AS MCEL"),
        QStringLiteral("WHERE ") + GetFiltroSis(0x61, QStringLiteral("MCEL")),
        QStringLiteral("ORDER BY MCEL.Id_McElectronicoLote") };
    return DtMod->AbrirModelo(modelo, sql.join(u'\n'), QStringLiteral("MyQMcELotes"));
}

// ---- Batches ----------------------------------------------------------------------------------------

QString PeriodoLote(const QDate& fecha, bool conBlanco)
{
    if (!fecha.isValid())
        return QString();
    return NombreMes(fecha).toUpper() + (conBlanco ? QStringLiteral(" ") : QString())
        + QString::number(fecha.year());
}

// Only proposes ids and takes no locks, so another workstation may use some of them before the
// batch is made; GenerarLoteMedioCobro checks them again for that reason. An invalid period, no
// connection and a failed query give the same empty text as no matches.
QString ComprobantesCandidatosLote(const QDate& periodo, int idCategoria)
{
    if (!periodo.isValid() || !HayConexionPrograma())
        return QString();
    const QStringList sql { QStringLiteral("SELECT F.Id_Comprobante"), QStringLiteral("FROM Facturas AS F"),
        QStringLiteral("WHERE (F.TipoComprobante = %1) AND (F.Estado = %2)")
            .arg(kTipoCuota)
            .arg(kEstadoImpago),
        QStringLiteral("  AND (F.Fecha BETWEEN %1 AND %2)")
            .arg(FechaSQL(PrimerDiaDelMes(periodo)), FechaSQL(UltimoDiaDelMes(periodo))),
        QStringLiteral("  AND (GetIdCategoriaEmpresa(F.Id_Empresa) = %1)").arg(idCategoria),
        QStringLiteral("  AND ") + GetFiltroPtoVtaDenegados(0x23, QStringLiteral("F.")),
        QStringLiteral("  AND NOT ExisteCompEnMediosCobrosElectLotesComprobantes(F.Id_Comprobante)"),
        QStringLiteral("ORDER BY F.Id_Comprobante") };
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComps"));
    if (!q.ejecutar(sql))
        return QString();
    QStringList ids;
    while (q.siguiente())
        ids << q.valor(0).toString();
    return ids.join(u',');
}

// Locks are taken in a fixed order: the medium, the documents by ascending id, then their batch
// rows. The medium's lock makes runs on one medium wait for each other, while the document locks
// also cover runs on different media that share documents. Keep the checks and the inserts inside
// the same transaction, or a document could enter two batches.
TResultadoLote GenerarLoteMedioCobro(
    int idMedio, const QDate& periodo, const QString& ids, TLoteGenerado& lote)
{
    lote = TLoteGenerado {};
    // The list is placed directly inside IN (...), and an empty one would be invalid SQL, so it is
    // turned away before the transaction starts.
    const QString lista = ListaIds(ids);
    if (idMedio == 0 || lista.isEmpty() || !periodo.isValid())
        return TResultadoLote::SinComprobantes;
    // The transaction body can only answer true or false; this flag carries out the reason, so
    // that having no documents left is not reported as a failure.
    bool sinComprobantes = false;
    TLoteGenerado hecho;
    const bool ok = EnTransaccion(kPropietario, [&] {
        // The body may run again after a conflict, so both results are reset on entry; otherwise a
        // second run would start with values from the first.
        sinComprobantes = false;
        hecho = TLoteGenerado {};
        // The medium's row is the batch number's lock: every batch of the medium writes it.
        ConsultaSQL m(kPropietario, QStringLiteral("MyQMcE"));
        if (!m.ejecutar(QStringLiteral(
                "SELECT Id_McElectEntidad, Descripcion, ProxNroLote FROM MediosCobrosElectronicos "
                "WHERE Id_McElectronico = %1 FOR UPDATE")
                            .arg(idMedio))
            || !m.siguiente())
            return false;
        const int entidad = m.valor(0).toInt();
        const QString descripcion = m.valor(1).toString();
        // A NULL or 0 next number starts the medium at 1. With 7 stored, this batch gets 7 and the
        // row is left at 8.
        hecho.NroLote = qMax(1, m.valor(2).toInt());
        // The chosen documents, locked, still unpaid and in no live batch.
        ConsultaSQL d(kPropietario, QStringLiteral("MyQComps"));
        if (!d.ejecutar(QStringLiteral(
                "SELECT F.Id_Comprobante FROM Facturas AS F WHERE F.Id_Comprobante IN (%1) "
                "AND F.TipoComprobante = %2 AND F.Estado = %3 ORDER BY F.Id_Comprobante FOR UPDATE")
                            .arg(lista)
                            .arg(kTipoCuota)
                            .arg(kEstadoImpago)))
            return false;
        QStringList libres;
        while (d.siguiente())
            libres << d.valor(0).toString();
        if (!libres.isEmpty()) {
            // Documents found in a batch row whose state is neither 3 nor 22 are taken out of the
            // list. If 3, 7 and 12 are still unpaid and 7 is in a live batch, the new batch is
            // made with 3 and 12.
            ConsultaSQL e(kPropietario, QStringLiteral("MyQComps"));
            if (!e.ejecutar(
                    QStringLiteral("SELECT DISTINCT Id_Comprobante FROM MediosCobrosElectLotesComprobantes "
                                   "WHERE Id_Comprobante IN (%1) AND Estado NOT IN (3, 22) FOR UPDATE")
                        .arg(libres.join(u','))))
                return false;
            while (e.siguiente())
                libres.removeAll(e.valor(0).toString());
        }
        // Nothing has been inserted at this point, so returning false leaves no trace of the
        // attempt and the batch number is not used up.
        if (libres.isEmpty()) {
            sinComprobantes = true;
            return false;
        }
        hecho.Descripcion = (descripcion + u' ' + PeriodoLote(periodo, true)).left(80);
        // The values go in through a single arg call, so a "%1" typed in a medium's description is
        // not taken for a placeholder.
        ConsultaSQL ins(kPropietario, QStringLiteral("MyQLote"));
        if (!ins.ejecutar(
                QStringLiteral(
                    "INSERT INTO MediosCobrosElectronicosLotes(Id_Entidad, FechaHoraAlta, Id_McElectEntidad, "
                    "Id_McElectronico, NroLote, Descripcion, Id_Usuario) VALUES (%1, CURDATE(), %2, %3, %4, "
                    "%5, %6)")
                    .arg(SqlInt64(GetIdEntidadActiva()), SqlInt(entidad), SqlInt(idMedio),
                        SqlInt(hecho.NroLote), SqlStr(hecho.Descripcion), SqlInt(UsuarioActivo.IdUsuario))))
            return false;
        hecho.IdLote = ins.idInsertado();
        // The document rows are linked by this id, so the batch cannot go on without one.
        if (hecho.IdLote == 0)
            return false;
        QStringList filas;
        for (const QString& id : std::as_const(libres))
            filas << QStringLiteral("(%1, %2, %3)").arg(idMedio).arg(hecho.IdLote).arg(id);
        // The new rows and the next number are written last, in the same transaction as the batch:
        // the number advances only if the batch exists with its documents. The NroLote + 1 is
        // sound because the medium's row has been locked since it was read.
        hecho.Comprobantes = int(libres.size());
        return EjecutaSQL(kPropietario, QStringLiteral("MyQLote"),
                   QStringLiteral("INSERT INTO MediosCobrosElectLotesComprobantes(Id_McElectronico, "
                                  "Id_McElectronicoLote, "
                                  "Id_Comprobante) VALUES ")
                       + filas.join(QStringLiteral(", ")))
            && EjecutaSQL(kPropietario, QStringLiteral("MyQMcE"),
                QStringLiteral(
                    "UPDATE MediosCobrosElectronicos SET ProxNroLote = %1 WHERE Id_McElectronico = %2")
                    .arg(hecho.NroLote + 1)
                    .arg(idMedio));
    });
    // The caller's structure is filled only after the transaction succeeds; in every other case it
    // stays in the empty state set at the start.
    if (ok) {
        lote = hecho;
        return TResultadoLote::Generado;
    }
    return sinComprobantes ? TResultadoLote::SinComprobantes : TResultadoLote::Fallido;
}

bool EliminarLoteMedioCobro(qint64 idLote)
{
    if (idLote == 0)
        return false;
    // Both tables have to be marked. The availability check in GenerarLoteMedioCobro reads the
    // state of the document rows, so marking only the batch would not free its documents.
    return Escribir(kPropietario, QStringLiteral("MyQLote"),
        { QStringLiteral(
              "UPDATE MediosCobrosElectronicosLotes SET Estado = %1 WHERE Id_McElectronicoLote = %2")
                .arg(kEstadoBorradoLote)
                .arg(idLote),
            QStringLiteral(
                "UPDATE MediosCobrosElectLotesComprobantes SET Estado = %1 WHERE Id_McElectronicoLote = %2")
                .arg(kEstadoBorradoLote)
                .arg(idLote) });
}

// A false result has several causes, but only the empty batch shows a message here; id 0, no
// connection and a failed query return silently with ids empty. Rows are read whatever their
// state.
bool ArmaWIdsCompINFromLote(qint64 idLote, QString& ids)
{
    ids.clear();
    if (idLote == 0 || !HayConexionPrograma())
        return false;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQInt"));
    if (!q.ejecutar(QStringLiteral("SELECT Id_Comprobante FROM MediosCobrosElectLotesComprobantes "
                                   "WHERE Id_McElectronicoLote = %1 ORDER BY Id_Comprobante")
                        .arg(idLote)))
        return false;
    QStringList lista;
    while (q.siguiente())
        lista << q.valor(0).toString();
    if (lista.isEmpty()) {
        MsjInfo(kMsjLoteVacio);
        return false;
    }
    ids = lista.join(u',');
    return true;
}

// Records come in ascending id order, whatever the order of ids. That order decides which record
// closes the direct-debit file and which document gives its period. A failed query returns the
// same empty list as no documents.
QList<TComprobanteLote> ComprobantesLote(const QString& ids)
{
    QList<TComprobanteLote> r;
    const QString lista = ListaIds(ids);
    if (lista.isEmpty() || !HayConexionPrograma())
        return r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQComps"));
    if (!q.ejecutar(QStringLiteral(
            "SELECT F.Id_Comprobante, F.Id_Empresa, F.Fecha, F.Vence, F.Vence2, F.CodigoEmpresa, "
            "F.NombreEmpresa, F.NroCUIT AS NroDoc, F.NroComprobante, F.Concepto, "
            "GetCtaBancoEmpresa(F.Id_Empresa) AS CBU, F.Total, F.TotalVto\n"
            "FROM Facturas AS F\nWHERE F.Id_Comprobante IN (%1)\nORDER BY F.Id_Comprobante")
                        .arg(lista)))
        return r;
    while (q.siguiente()) {
        // Columns are read by position, so a change in the SELECT list has to be carried over to
        // these indexes.
        TComprobanteLote c;
        c.IdComprobante = q.valor(0).toInt();
        c.IdEmpresa = q.valor(1).toInt();
        c.Fecha = q.valor(2).toDate();
        c.Vence = q.valor(3).toDate();
        c.Vence2 = q.valor(4).toDate();
        c.CodigoEmpresa = q.valor(5).toString();
        c.NombreEmpresa = q.valor(6).toString();
        c.NroDoc = q.valor(7).toString();
        c.NroComprobante = q.valor(8).toString();
        c.Concepto = q.valor(9).toString();
        c.CBU = q.valor(10).toString();
        c.Total = q.valor(11).toDouble();
        c.TotalVto = q.valor(12).toDouble();
        r << c;
    }
    return r;
}

// ---- Direct debit -------------------------------------------------------------------------------------

QString CodigoClienteC7(const QString& codigoEmpresa)
{
    // "C00123" gives "0000123", and "42" gives "0000042". Characters before the last five are
    // dropped, so "1234567" gives "0034567" and codes that differ only there share one customer
    // code.
    return RellenaIzq(codigoEmpresa.right(5), 7, u'0');
}

QString CentavosImporte(double importe)
{
    // The format fixes two decimals before everything but digits is removed, so 1500 gives
    // "150000" and not "1500". The sign is removed too: -12.34 and 12.34 both give "1234", and
    // callers that care must check it beforehand.
    QString t = FormatFloat(QStringLiteral("0.00"), importe, QLocale::c());
    t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return t;
}

bool ImporteCabeEnDebito(double importe)
{
    // The finite test is needed for infinity, which passes >= 0. The largest amount accepted is
    // 99999999.99, whose cents fill the ten digits; 100000000.00 needs eleven.
    return std::isfinite(importe) && importe >= 0 && CentavosImporte(importe).size() <= 10;
}

// Fields are found by position, so the order and padding here are the format itself. The assigned
// id, the CBU and the CUIT go in unpadded, and their own lengths move whatever follows them.
QString RegistroDebitoDirecto(
    const TComprobanteLote& c, const TEmisorDebito& e, const QString& periodo, bool ultimo)
{
    QString r = c.CBU.left(3);
    r += QStringLiteral("51");
    r += c.Vence.toString(QStringLiteral("yyMMdd"));
    r += e.IdAsignado;
    r += CodigoClienteC7(c.CodigoEmpresa).leftJustified(22, u' ');
    r += u'P';
    r += c.CBU;
    // A total of 1234.5 is written as "0000123450". The cut to ten has no effect on amounts that
    // ImporteCabeEnDebito has accepted, as ArmaArchivosDebitoDirecto requires.
    r += RellenaIzq(CentavosImporte(c.Total), 10, u'0').left(10);
    r += e.Cuit;
    r += QStringLiteral("CUOTAS").leftJustified(10, u' ');
    r += ultimo ? periodo.leftJustified(15, u' ') + QString(40, u' ') : periodo;
    return r;
}

QByteArray ArchivoDebitoDirecto(
    const QList<TComprobanteLote>& comprobantes, const TEmisorDebito& e, const QString& periodo)
{
    QStringList registros;
    for (int i = 0; i < comprobantes.size(); ++i)
        registros << RegistroDebitoDirecto(comprobantes[i], e, periodo, i == comprobantes.size() - 1);
    // Conversion to Windows-1252 comes last and gives one byte per character, so widths counted in
    // characters are also widths in bytes. In UTF-8 an accented letter would shift the fields
    // after it.
    return ACp1252(registros.join(u'\r')) + "\r\n";
}

QByteArray RemitoDebitoDirecto(const QList<TComprobanteLote>& comprobantes, const TEmisorDebito& e)
{
    struct Suma {
        int cantidad = 0;
        double total = 0;
    };
    // The map creates a zeroed entry the first time a date appears and iterates by ascending date.
    // Documents of 100 and 50 due on 10/03/24 and one of 30 due on 20/03/24 give two lines: 2 with
    // $ 150.00, then 1 with $ 30.00.
    QMap<QDate, Suma> porVence;
    for (const TComprobanteLote& c : comprobantes) {
        Suma& s = porVence[c.Vence];
        ++s.cantidad;
        s.total += c.Total;
    }
    // The label takes 14 characters and leaves 20 for the assigned id, the width it is stored
    // with; the next label takes the remaining 13 up to 47. left() cuts but does not pad, so with
    // a shorter id the name starts further left.
    QString t = (QStringLiteral("Nro. Empresa: ") + e.IdAsignado).left(34);
    t = (t + QStringLiteral("     Nombre: ")).left(47);
    t += e.RazonSocial + u'\r';
    t += QStringLiteral("Fecha de Vto.   Cantidad Débitos        Importe Total\r");
    for (auto i = porVence.cbegin(); i != porVence.cend(); ++i)
        t += i.key().toString(QStringLiteral("dd/MM/yy")) + QString(20, u' ')
            + QString::number(i->cantidad).leftJustified(16, u' ')
            + FormatFloat(QStringLiteral("$ 0.00"), i->total, QLocale::c()) + u'\r';
    t += QStringLiteral("Contacto: ") + e.Contacto + u'\r';
    t += QStringLiteral("Horario:  ") + e.Horario + u'\r';
    t += QStringLiteral("T.E.:     ") + e.Telefono + u'\r';
    t += QStringLiteral("Mail:     ") + e.Mail + u'\r';
    return ACp1252(t) + "\r\n";
}

// An assigned id of "12345" gives "MAIN123.txt". The exception for an unusable name is turned into
// an empty text, which ArmaArchivosDebitoDirecto tests before writing.
QString NombreArchivoDebito(const QString& idAsignado)
{
    try {
        return NombreArchivoValido(QStringLiteral("MAIN") + idAsignado.left(3) + QStringLiteral(".txt"));
    } catch (const std::runtime_error&) {
        return QString();
    }
}

bool ArmaArchivosDebitoDirecto(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes,
    QString& archivoPrincipal, QString& archivoRemito)
{
    // Both output paths stay empty until the two files are written, so a caller never receives the
    // path of a file from a failed attempt.
    archivoPrincipal.clear();
    archivoRemito.clear();
    if (m.IdMcElectronico == 0 || comprobantes.isEmpty())
        return false;
    // All documents are checked before the folder is touched; one bad record refuses the whole
    // batch, and the message names the first one found.
    for (const TComprobanteLote& c : comprobantes)
        if (!ValidarCBU(c.CBU)) {
            MsjError(QStringLiteral("La empresa \"") + GetCodigoNombreEmpresa(c.IdEmpresa)
                + QStringLiteral("\", posee un CBU inválido."));
            return false;
        }
    // The amount field holds ten digits of cents and no sign: a larger amount would be cut and a
    // negative one debited as positive.
    for (const TComprobanteLote& c : comprobantes)
        if (!ImporteCabeEnDebito(c.Total)) {
            MsjError(QStringLiteral("El comprobante %1 de la empresa \"").arg(c.NroComprobante)
                + GetCodigoNombreEmpresa(c.IdEmpresa)
                + QStringLiteral("\" tiene un importe que no puede debitarse (%1).").arg(FormatFloat(QStringLiteral("0.00"), c.Total, QLocale::c())));
            return false;
        }
    TEmisorDebito e;
    e.IdAsignado = m.IdAsignado;
    // The CUIT may come with separators; only its digits go into the record.
    e.Cuit = GetNroCUITEntidad(GetIdEntidadActiva()).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    e.RazonSocial = GetRazonSocialEntidad(GetIdEntidadActiva());
    e.Contacto = m.ContactoNombre;
    e.Horario = m.ContactoHorario;
    e.Telefono = m.ContactoTelefono;
    e.Mail = m.ContactoMail;
    // The batch's own period: the month of its documents, whenever it is sent.
    const QString periodo = PeriodoLote(comprobantes.first().Fecha, false);
    const QString carpeta = ConBarra(QDir::fromNativeSeparators(m.PathPDfsOUT));
    const QString nombre = NombreArchivoDebito(m.IdAsignado);
    // The blank test looks at the medium's own path because ConBarra has already turned an empty
    // one into "/", which would send the files to the root.
    if (nombre.isEmpty() || m.PathPDfsOUT.trimmed().isEmpty()) {
        MsjError(QStringLiteral("Imposible generar los archivos del lote en : ") + m.PathPDfsOUT);
        return false;
    }
    try {
        EscribirArchivoBytes(carpeta + nombre, ArchivoDebitoDirecto(comprobantes, e, periodo), true);
        EscribirArchivoBytes(
            carpeta + QStringLiteral("Remito.txt"), RemitoDebitoDirecto(comprobantes, e), true);
    } catch (const ErrorArchivo& x) {
        // If either write fails the main file is removed, so it is not left behind without its
        // summary.
        QFile::remove(carpeta + nombre);
        MsjError(QString::fromUtf8(x.what()));
        return false;
    }
    archivoPrincipal = carpeta + nombre;
    archivoRemito = carpeta + QStringLiteral("Remito.txt");
    return true;
}

// Does not open the connection itself: EnviarDebitoDirecto calls ConectarFtp before it. The
// summary is sent only if the main file went up. An exception is shown as a message, while a plain
// false from an upload is returned without one here.
bool SubirArchivosDebitoDirecto(
    const TRMedioCobroElect& m, const QString& archivoPrincipal, const QString& archivoRemito)
{
    try {
        // Replaced, never appended: a batch sent again leaves one copy of its files on the server.
        return SubirArchivoFtp(archivoPrincipal, m.Ftp.PathInic, false, true)
            && SubirArchivoFtp(archivoRemito, m.Ftp.PathInic, false, true);
    } catch (const std::exception&) {
        MsjError(QStringLiteral("Imposible Subir Archivo al servidor Ftp :") + m.Ftp.Server);
        return false;
    }
}

bool EnviarDebitoDirecto(const TRMedioCobroElect& m, const QList<TComprobanteLote>& comprobantes, int nroLote,
    const QString& descripcionLote)
{
    QString principal;
    QString remito;
    if (!ArmaArchivosDebitoDirecto(m, comprobantes, principal, remito))
        return false;
    // The files already exist when the question is asked, so the user can decline and still find
    // them in the folder.
    if (!ConfirmaSiNo(QStringLiteral("Concetar a FTP : ") + m.Ftp.Server + QStringLiteral(" ?")))
        return false;
    if (!ConectarFtp(m.Ftp, m.FtpSinTLS))
        return false;
    const bool subido = SubirArchivosDebitoDirecto(m, principal, remito);
    // The local copies are removed even after a failed upload; a new attempt builds them again
    // from the batch.
    QFile::remove(principal);
    QFile::remove(remito);
    // The two texts go in through one arg call, so a "%3" inside the batch's description is not
    // replaced by the server's name.
    if (subido)
        MsjInfo(QStringLiteral("Lote %1 - %2 subido con exito al servidor ftp :%3")
                    .arg(nroLote)
                    .arg(descripcionLote, m.Ftp.Server));
    return subido;
}

// ---- Coupons ----------------------------------------------------------------------------------------

QString DigitosCodigoBarrasCupon(const QString& idAsignado, const TComprobanteLote& c)
{
    QString d = idAsignado;
    d += CodigoClienteC7(c.CodigoEmpresa);
    d += RellenaIzq(c.NroComprobante, 10, u'0').left(10);
    d += RellenaIzq(CentavosImporte(c.Total), 8, u'0');
    // The day of the year counts from 0, so 1 January is "000" and 10 March 2024, the 70th day, is
    // "069".
    d += c.Vence.toString(QStringLiteral("yy"))
        + RellenaIzq(QString::number(c.Vence.dayOfYear() - 1), 3, u'0');
    d += RellenaIzq(CentavosImporte(c.TotalVto - c.Total), 6, u'0');
    // A missing second due date, or one before the first, counts as 0 days. A negative number
    // would put a minus sign among the digits and make the whole code be refused.
    const qint64 dias
        = c.Vence.isValid() && c.Vence2.isValid() ? qMax<qint64>(0, c.Vence.daysTo(c.Vence2)) : 0;
    d += RellenaIzq(QString::number(dias), 2, u'0');
    return d;
}

bool AgregaDigitoVerificador(QString& digitos)
{
    // The comparison accepts only the characters 0 to 9, while QChar::isDigit would also take
    // digits of other scripts. An empty text is refused too, and on refusal digitos is left as it
    // came.
    const bool soloDigitos = !digitos.isEmpty()
        && std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!soloDigitos || digitos.size() > kPesosDigitoVerificador.size()) {
        MsjError(
            QStringLiteral("Valor incorrecto al intentar compilar Codigo de barras : \"") + digitos + u'"');
        return false;
    }
    // Each digit is multiplied by the weight at its position, the sum is halved dropping any
    // remainder, and the last digit of that is appended. For "12345" the sum is 1 + 6 + 15 + 28 +
    // 45 = 95, half is 47, and the text becomes "123457".
    int suma = 0;
    for (int i = 0; i < digitos.size(); ++i)
        suma += digitos[i].digitValue() * kPesosDigitoVerificador[i].digitValue();
    digitos += QString::number((suma / 2) % 10);
    return true;
}

// A customer "abc" with a batch of March 2024 gives "ABC_MARZO2024.PDF". The name has no document
// number, so two coupons of one customer in the same month share a path. An exception from
// NombreArchivoValido is not caught here and reaches the caller.
QString ArchivoPdfCupon(const QString& carpeta, const QString& nombreEmpresa, const QDate& fechaLote)
{
    // Only the name goes to upper case: the folder is the one the medium names.
    return ConBarra(QDir::fromNativeSeparators(carpeta))
        + NombreArchivoValido(nombreEmpresa + u'_' + PeriodoLote(fechaLote, false) + QStringLiteral(".pdf"))
              .toUpper();
}
