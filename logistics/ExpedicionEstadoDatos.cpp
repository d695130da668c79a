/*
 * Reads, checks and completes one step of a dispatch, and handles the pictures and the mail that
 * belong to it. The rows read by LeerEstadoExp and LeerPasoExp feed ValidarTareasEstado;
 * confirming and picking up do not repeat those checks, so a caller has to run them first. Both
 * endings save the step and open a following one inside a single transaction, and on failure the
 * caller's struct gets back the values it came with. Pictures hang from the step's
 * Id_ExpCompEstados, while their bytes are stored under a generated server name. Counting, listing
 * and mailing share one query that leaves out pictures in state 22.
 */
#include "ExpedicionEstadoDatos.h"

#include "AbrirArchivo.h"
#include "ArchivosServidor.h"
#include "ConsultaSQL.h"
#include "DtMod.h"
#include "DtModComprobantes.h"
#include "Empresas.h"
#include "Expedicion.h"
#include "qmkGanchos.h"
#include "qmkMensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlRecord>

namespace GanchosExpedicion {
// Replaceable at run time; by default the filled account goes straight to EnviarMailSMTP, whose
// answer is returned.
std::function<bool(const TRCuentaMail&)> enviarMail = [](const TRCuentaMail& m) { return EnviarMailSMTP(m); };
}

namespace {
const QString kPropietario = QStringLiteral("FrmExpedicionEstado");

// QSqlRecord gives an invalid value for a column it does not have, and toBool turns both that and
// NULL into false. A flag that is absent or unset therefore reads as off.
bool B(const QSqlRecord& r, const char* campo)
{
    return r.value(QLatin1String(campo)).toBool();
}
} // namespace

// Clears e before asking, so a false answer leaves a blank state with its flags off and not the
// data of an earlier call. An inactive state, an unknown id and a failed query all give the same
// false.
bool LeerEstadoExp(int idEstadoExp, TREstadoExp& e)
{
    e = {};
    ConsultaSQL q(kPropietario, QStringLiteral("MyQEstadosExp"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM ExpedicionEstados\nWHERE (Id_EstadoExp = %1)AND Activo").arg(idEstadoExp))
        || !q.siguiente())
        return false;
    const QSqlRecord r = q.registro();
    e.IdEstadoExp = r.value(QStringLiteral("Id_EstadoExp")).toInt();
    e.EstadoExp = r.value(QStringLiteral("EstadoExp")).toString();
    e.UsaImagenes = B(r, "UsaImagenes");
    e.UsaScanDocumento = B(r, "UsaScanDocumento");
    e.UsaBultos = B(r, "UsaBultos");
    e.UsaEtiqueta = B(r, "UsaEtiqueta");
    e.UsaZunchos = B(r, "UsaZunchos");
    e.UsaGuiaTransporte = B(r, "UsaGuiaTransporte");
    e.ChkEmpleado = B(r, "ChkEmpleado");
    e.ChkResponsable = B(r, "ChkResponsable");
    e.ChkPeso = B(r, "ChkPeso");
    e.ChkFilm = B(r, "ChkFilm");
    e.ChkReparto = B(r, "ChkReparto");
    e.PermiteRetirarPorCliente = B(r, "PermiteRetirarPorCliente");
    e.EnviarMailAlConfirmar = B(r, "EnviarMailAlConfirmar");
    e.IdCuentaMailEnvio = r.value(QStringLiteral("Id_CuentaMailEnvio")).toInt();
    return true;
}

// When the dispatch has several steps in the same state, the lowest Id_ExpCompEstados is taken. On
// false p is blank, and its IdExpCompEstados of 0 is what GuardarPasoExp refuses to write.
bool LeerPasoExp(qint64 idExpComp, int idEstadoExp, TRPasoExp& p)
{
    p = {};
    ConsultaSQL q(kPropietario, QStringLiteral("MyQExpCompEstado"));
    if (!q.ejecutar(QStringLiteral("SELECT * FROM ExpedicionComprobantesEstadosExp\n"
                                   "WHERE (Id_ExpComp = %1)AND(Id_EstadoExp = %2)\nORDER BY Id_ExpCompEstados LIMIT 1")
                .arg(idExpComp)
                .arg(idEstadoExp))
        || !q.siguiente())
        return false;
    const QSqlRecord r = q.registro();
    p.IdExpCompEstados = r.value(QStringLiteral("Id_ExpCompEstados")).toLongLong();
    p.IdExpComp = r.value(QStringLiteral("Id_ExpComp")).toLongLong();
    p.IdEstadoExp = r.value(QStringLiteral("Id_EstadoExp")).toInt();
    p.FechaHoraAlta = r.value(QStringLiteral("FechaHoraAlta")).toDateTime();
    // A NULL end time becomes an invalid QDateTime, which GuardarPasoExp turns back into NULL, so
    // reading and saving an open step does not invent an end.
    p.FechaHoraFin = r.value(QStringLiteral("FechaHoraFin")).toDateTime();
    p.IdEmpEmpleado = r.value(QStringLiteral("Id_EmpEmpleado")).toLongLong();
    p.IdEmpResponsable = r.value(QStringLiteral("Id_EmpResponsable")).toLongLong();
    p.ChkImagenes = B(r, "ChkImagenes");
    p.ChkScanDocumentoExpreso = B(r, "ChkScanDocumentoExpreso");
    p.ChkBultos = B(r, "ChkBultos");
    p.ChkEtiqueta = B(r, "ChkEtiqueta");
    p.ChkZunchos = B(r, "ChkZunchos");
    p.ChkGuiaTransporte = B(r, "ChkGuiaTransporte");
    p.ChkEmpleado = B(r, "ChkEmpleado");
    p.ChkResponsable = B(r, "ChkResponsable");
    p.ChkPeso = B(r, "ChkPeso");
    p.ChkFilm = B(r, "ChkFilm");
    p.ChkReparto = B(r, "ChkReparto");
    p.Bultos = r.value(QStringLiteral("Bultos")).toInt();
    p.IdEmpRetira = r.value(QStringLiteral("Id_EmpRetira")).toLongLong();
    p.Comentario = r.value(QStringLiteral("Comentario")).toString();
    p.Estado = quint8(r.value(QStringLiteral("Estado")).toUInt());
    return true;
}

// Updates an existing row only; steps are not inserted here. Id_ExpComp, Id_EstadoExp and
// FechaHoraAlta are not written, so changing them in p has no effect on the table.
bool GuardarPasoExp(const TRPasoExp& p)
{
    // An UPDATE that matches no row is not an error in SQL, so a step that was never loaded has to
    // be turned away here.
    if (p.IdExpCompEstados == 0)
        return false;
    // The values are bound by position: 18 columns in the order of the SET list, then the key. A
    // new column needs its mark and its value at the same place in both lists. An empty comment
    // and an invalid end time are stored as NULL.
    return EjecutaSQLConValores(Ganchos::Conexion(),
        QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp SET Id_EmpEmpleado = ?, Id_EmpResponsable = ?, "
                       "ChkImagenes = ?, ChkScanDocumentoExpreso = ?, ChkBultos = ?, ChkEtiqueta = ?, ChkZunchos = ?, "
                       "ChkGuiaTransporte = ?, ChkEmpleado = ?, ChkResponsable = ?, ChkPeso = ?, ChkFilm = ?, "
                       "ChkReparto = ?, Bultos = ?, Id_EmpRetira = ?, Comentario = ?, Estado = ?, FechaHoraFin = ? "
                       "WHERE Id_ExpCompEstados = ?"),
        { p.IdEmpEmpleado, p.IdEmpResponsable, p.ChkImagenes, p.ChkScanDocumentoExpreso, p.ChkBultos, p.ChkEtiqueta,
            p.ChkZunchos, p.ChkGuiaTransporte, p.ChkEmpleado, p.ChkResponsable, p.ChkPeso, p.ChkFilm, p.ChkReparto,
            p.Bultos, p.IdEmpRetira, p.Comentario.isEmpty() ? QVariant() : QVariant(p.Comentario), int(p.Estado),
            p.FechaHoraFin.isValid() ? QVariant(p.FechaHoraFin) : QVariant(), p.IdExpCompEstados },
        kPropietario, QStringLiteral("MyQExpCompEstado"));
}

// Each test pairs a flag of the state, which asks for a task, with the flag of the step that says
// it is done; a task the state does not ask for is not looked at. The order of the tests decides
// which message appears first. With UsaBultos and ChkPeso asked for and only the packages ticked,
// the first test passes and the answer is the one about the weight.
QString ValidarTareasEstado(const TREstadoExp& e, const TRPasoExp& p, TBotonExp boton)
{
    if (e.UsaBultos && !p.ChkBultos)
        return QStringLiteral("Falta indicar la cantidad de bultos del envio.");
    if (e.ChkFilm && !p.ChkFilm)
        return QStringLiteral("Verfique la coloación del Film.");
    if (e.ChkPeso && !p.ChkPeso)
        return QStringLiteral("Indique el Peso Total del Envio.");
    if (e.UsaGuiaTransporte && !p.ChkGuiaTransporte)
        return QStringLiteral("Falta emitir la guia de transporte.");
    if (e.UsaImagenes && !p.ChkImagenes)
        return QStringLiteral("Falta incorporar la/s Imagenes del envio.");
    // The signed or carrier document matters only for the pick-up button, so a normal confirmation
    // passes without it. Either state flag is enough to require it, and PermiteRetirarPorCliente
    // also chooses the wording.
    if ((e.UsaScanDocumento || e.PermiteRetirarPorCliente) && boton == TBotonExp::RetiraEnDeposito
        && !p.ChkScanDocumentoExpreso)
        return QStringLiteral("Falta incorporar la/s Imagenes del Remito ")
            + (e.PermiteRetirarPorCliente ? QStringLiteral("Firmado por el Cliente")
                                          : QStringLiteral(" del transportista."));
    if (e.UsaEtiqueta && !p.ChkEtiqueta)
        return QStringLiteral("Verifique la emision y colocación de etiquetas.");
    if (e.UsaZunchos && !p.ChkZunchos)
        return QStringLiteral("Verifique la colocación de Zunchos en el envio.");
    if (e.ChkEmpleado && !p.ChkEmpleado)
        return QStringLiteral("Estado sin Empleado asignado.");
    if (e.ChkResponsable && !p.ChkResponsable)
        return QStringLiteral("Estado no confirmado por un Responsable.");
    return {};
}

// Both writes must succeed together: a step confirmed without its successor would leave the
// dispatch with no open step to go on from.
bool ConfirmarPasoExp(TRPasoExp& p)
{
    const TRPasoExp antes = p;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        // Starts from the saved copy, so that running the body again would not build on values
        // changed by a previous run.
        p = antes;
        p.Estado = kExpConfirmado;
        p.FechaHoraFin = GetFechaHoraServidor();
        // The next step is opened only after this one is saved; a false from either call makes the
        // body fail.
        return GuardarPasoExp(p) && AvanzarEstadoExpedicion(p.IdExpComp, p.IdEstadoExp);
    });
    // The database kept the old step, so the struct must not go on showing it as confirmed.
    if (!ok)
        p = antes;
    return ok;
}

// Differs from ConfirmarPasoExp in where it goes next: FinalizarExpedicion opens the last state
// directly, skipping those in between. FechaHoraFin is saved with the value p already had.
bool RetiraEnDepositoExp(TRPasoExp& p, qint64 idEmpRetira, const QString& comentario)
{
    const TRPasoExp antes = p;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        p = antes;
        p.IdEmpRetira = idEmpRetira;
        p.Comentario = comentario;
        p.Estado = kExpConfirmado;
        return GuardarPasoExp(p) && FinalizarExpedicion(p.IdExpComp);
    });
    if (!ok)
        p = antes;
    return ok;
}

// Only class C is compared with the document's company. If the document belongs to company 10, a
// class C company 12 is refused, while company 12 of another class is accepted.
QString RechazoRetiro(const QString& nombre, QChar clase, qint64 idEmpresa, qint64 idEmpresaComprobante)
{
    if (clase == QChar(u'C') && idEmpresa != idEmpresaComprobante)
        return nombre + QStringLiteral(", no es el mismo cliente de la operación.");
    return {};
}

QString NombreServidorImagenExp(qint64 idExpComp, int slot, bool esDocumento, int aleatorio)
{
    return QStringLiteral("_DBsFiles/%1ExpComImg%2@%3_Img%4%5.jpg")
        .arg(GetIdEntidadActiva())
        .arg(idExpComp, 5, 10, QLatin1Char('0'))
        .arg(aleatorio)
        .arg(esDocumento ? QStringLiteral("Doc") : QString())
        .arg(slot);
}

// Works in three stages: read the local files into memory, store them in one transaction, then
// delete the local copies. True can also mean that there was nothing to store, so the caller has
// to look at faltantes as well.
bool CargarImagenesPaso(const TRPasoExp& p, bool esDocumento, const QStringList& archivos, QStringList& faltantes)
{
    faltantes.clear();
    struct TArchivo {
        int slot;
        QString ruta;
        QByteArray bytes;
    };
    QList<TArchivo> leidos;
    // The slot comes from the position in the list and not from the count of files read, so an
    // empty entry leaves a gap: entries 0 and 2 become slots 1 and 3.
    for (int i = 0; i < archivos.size() && i < 255; ++i) {
        if (archivos[i].isEmpty())
            continue;
        QFile f(archivos[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened is reported and skipped; it does not stop the others.
            faltantes << archivos[i];
            continue;
        }
        leidos.append({ i + 1, archivos[i], f.readAll() });
    }
    if (leidos.isEmpty())
        return true;
    const bool ok = EjecutaTransaccion(kPropietario, [&] {
        for (const TArchivo& a : leidos) {
            // A name already taken draws another random part.
            bool guardado = false;
            QString nombre;
            // At most 20 names are tried, with random parts from 0 to 9998. A failed save also
            // uses up a try, but a failed read ends the whole batch, because then it is not known
            // whether the name is free.
            for (int intento = 0; intento < 20 && !guardado; ++intento) {
                nombre = NombreServidorImagenExp(p.IdExpComp, a.slot, esDocumento, QRandomGenerator::global()->bounded(9999));
                bool existe = false;
                QByteArray previo;
                if (!LeerArchivoServidor(nombre, previo, existe, kPropietario))
                    return false;
                if (!existe)
                    guardado = GuardarArchivoServidor(nombre, a.bytes, kPropietario);
            }
            if (!guardado)
                return false;
            // The row ties the server name to the step; FileName is only the short name by slot,
            // such as Img3.jpg, and repeats between steps.
            if (!EjecutaSQLConValores(Ganchos::Conexion(),
                    QStringLiteral("INSERT INTO ExpedicionComprobantesEstadosExp_Imagenes "
                                   "(Id_ExpCompEstados, EsDocumento, FileName, FileNameServer, Id_Usuario, Estado) "
                                   "VALUES (?, ?, ?, ?, ?, 20)"),
                    { p.IdExpCompEstados, esDocumento, QStringLiteral("Img%1.jpg").arg(a.slot), nombre,
                        GetIdUsuarioActivo() },
                    kPropietario, QStringLiteral("MyQImg")))
                return false;
        }
        return true;
    });
    if (!ok)
        return false;
    // Reached only after the transaction succeeded. Deleting earlier would lose the pictures if
    // the database refused them.
    for (const TArchivo& a : leidos)
        QFile::remove(a.ruta);
    return true;
}

// An unknown id, a read error and bytes no longer on the server all end in an empty path.
QString BajarImagenPaso(qint64 idExpCompEstImg)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQImg"));
    if (!q.ejecutar(QStringLiteral("SELECT FileName, FileNameServer FROM ExpedicionComprobantesEstadosExp_Imagenes "
                                   "WHERE (Id_ExpCompEstImg = %1);")
                .arg(idExpCompEstImg))
        || !q.siguiente())
        return {};
    QByteArray bytes;
    bool existe = false;
    if (!LeerArchivoServidor(q.valor(1).toString(), bytes, existe, kPropietario) || !existe)
        return {};
    // The picture id goes in front because short names repeat: picture 57 becomes 57_Img1.jpg and
    // cannot overwrite picture 58 with the same FileName.
    return EscribirArchivoTemporalPrivado(QStringLiteral("%1_%2").arg(idExpCompEstImg).arg(q.valor(0).toString()), bytes);
}

bool EliminarImagenPaso(qint64 idExpCompEstImg)
{
    return EjecutaSQL(kPropietario, QStringLiteral("MyQImg"),
        QStringLiteral("UPDATE ExpedicionComprobantesEstadosExp_Imagenes\n  SET Estado:= 22\nWHERE (Id_ExpCompEstImg = %1);")
            .arg(idExpCompEstImg));
}

// Written without a final semicolon because CantImagenesPaso and EnviarMailDespacho wrap it as a
// subquery. The second argument puts NOT before EsDocumento, so pictures and documents never mix.
QString SqlImagenesPaso(qint64 idExpCompEstados, bool esDocumento)
{
    return QStringLiteral("SELECT Id_ExpCompEstImg, FileName\nFROM ExpedicionComprobantesEstadosExp_Imagenes\n"
                          "WHERE (Id_ExpCompEstados = %1)AND NOT(Estado = 22)AND %2EsDocumento\n"
                          "ORDER BY Id_ExpCompEstImg")
        .arg(idExpCompEstados)
        .arg(esDocumento ? QString() : QStringLiteral("NOT "));
}

// Counts over the listing query itself, so the number and the list cannot follow different rules.
int CantImagenesPaso(qint64 idExpCompEstados, bool esDocumento)
{
    return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM (%1) AS X").arg(SqlImagenesPaso(idExpCompEstados, esDocumento)),
        kPropietario, QStringLiteral("MyQImg"))
        .toInt();
}

// Returns nothing, so a mail that is not sent does not undo a confirmed step. The settings, the
// document and the address are checked before the user is asked.
void EnviarMailDespacho(const TREstadoExp& e, const TRPasoExp& p, int idComprobante)
{
    if (!e.EnviarMailAlConfirmar || e.IdCuentaMailEnvio == 0)
        return;
    TRComprobante c;
    if (!LeerComprobante(idComprobante, c))
        return;
    const QString nombre = GetNombreDeEmpresa(c.IdEmpresa);
    const QString direccion = GetEMailEmpresa(c.IdEmpresa, 1);
    if (direccion.isEmpty()) {
        MsjError(QStringLiteral("No ha establecido EMail para ") + nombre);
        return;
    }
    if (!ConfirmaSiNo(QStringLiteral("Desea enviar EMail a ") + nombre + QStringLiteral("?")))
        return;
    TRCuentaMail mail;
    if (!LeerCuentaMail(e.IdCuentaMailEnvio, mail))
        return;
    mail.AsuntoDef = QStringLiteral("Pedido despachado");
    mail.Destinatario = direccion;
    // The document's seller, when it has one, gets a copy.
    if (c.IdVendedor != 0)
        mail.CuentaCC = GetEMailEmpresa(c.IdVendedor, 1);
    mail.MensajeDef = QStringList { QStringLiteral("Señor/es : ") + nombre, QString(),
        QStringLiteral("Le informamos que en el dia de la fecha su Pedido ha sido despachado"),
        QStringLiteral("La copia del Remito se encuentra adjunto en este mensaje.") };
    // The highest id is the document added last. Without documents MAX gives NULL, which becomes
    // 0, and the mail goes without an attachment.
    const qint64 idDoc = ValorSQL(QStringLiteral("SELECT MAX(Id_ExpCompEstImg) FROM (%1) AS X")
                                      .arg(SqlImagenesPaso(p.IdExpCompEstados, true)),
        kPropietario, QStringLiteral("MyQImgDocs"))
                             .toLongLong();
    const QString adjunto = idDoc != 0 ? BajarImagenPaso(idDoc) : QString();
    if (!adjunto.isEmpty())
        mail.Adjuntos << adjunto;
    // The hook is tested first because calling an empty std::function throws.
    if (GanchosExpedicion::enviarMail && GanchosExpedicion::enviarMail(mail))
        MsjInfo(QStringLiteral("Se ha enviado EMail a ") + direccion);
    else
        MsjError(QStringLiteral("Imposible enviar EMail a ") + direccion);
    // The temporary copy is needed only while sending, so it goes whether or not the mail left.
    if (!adjunto.isEmpty())
        QFile::remove(adjunto);
    LimpiarMail(mail);
}
