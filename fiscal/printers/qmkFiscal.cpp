#include "qmkFiscal.h"

#include "ConsultaSQL.h"
#include "Cp1252.h"
#include "DtMod.h"
#include "DtModComprobantesConsultas.h"
#include "DtModComprobantesNumeracion.h"
#include "DtModComprobantes.h"
#include "IDriver.h"
#include "Txt.h"
#include "ZtWinReg.h"
#include "qmkLog.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace GanchosZtFisc {
std::function<int(const QString&, quint8, qint64)> elegirComprobanteReferencia;
} // namespace GanchosZtFisc

namespace {

const QString kPropietario = QStringLiteral("ZtFisc");
const QChar kFS(28);
const QChar kDEL(127);
const QString kNoDatosInic = QStringLiteral("No se Pudo Obtener los Datos de Inicialización del Controlador Fiscal");
constexpr int kMaxCierresZ = 3800;

std::unique_ptr<TZtFisc>& instancia()
{
    static std::unique_ptr<TZtFisc> z;
    return z;
}

const QList<int>& modelosHasar()
{
    static const QList<int> l { 8, 9, 13, 19, 32, 35 };
    return l;
}

// The figures the printer sends use a point; a comma is taken as well.
double importe(const QString& s)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QString numeroUsuario(double v)
{
    return QLocale().toString(v, 'f', 2);
}

// A number formatted with the pattern's decimals and then kept to its digits ("2.500" → "2500"),
// left-padded with zeros to the width when one is given.
QString soloDigitos(double v, int decimales, int ancho = 0)
{
    QString s = QString::number(v, 'f', decimales);
    s.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return ancho > 0 ? s.rightJustified(ancho, u'0') : s;
}

// A text of digits rewritten as a plain integer ("00000042" → "42"); empty when it is no number.
QString enteroPlano(const QString& s)
{
    bool ok = false;
    const qlonglong n = s.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

QDate fechaAAMMDD(const QString& s)
{
    const QDate d = QDate::fromString(s.trimmed(), QStringLiteral("yyMMdd"));
    return d.isValid() ? d.addYears(100) : QDate();
}

QString lineaFiscal(const QString& texto)
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd HH:mm")) + QStringLiteral(" - ") + texto;
}

// ---- The draft rows -----------------------------------------------------------------------------

struct CabeceraBorrador {
    int Tipo = 0;
    qint64 IdEmpresa = 0;
    QString EmpresaNombre;
    int CodCondIVA = 0;
    QString Direccion;
    QString Localidad;
    QString Provincia;
};

struct LineaBorrador {
    QString CodigoArticulo;
    QString Descripcion;
    double Cantidad = 0;
    double TotalSinImpuestoIncluido = 0;
    double TotalSinImpuestoIncluidoFinal = 0;
    double TotalImpuestoIncluido = 0;
    double PorcAlicuotaIVA = 0;
    double ImporteImpInternoFijoBase = 0;
};

bool leerCabecera(qint64 idTmpComp, CabeceraBorrador& c)
{
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCompTMP"));
    if (!q.ejecutar(QStringLiteral("SELECT Tipo, Id_Empresa, EmpresaNombre, CodCondIVA, DIRECCION, LOCALIDAD, PROVINCIA"
                                   " FROM TMP_Comprobante WHERE (Id_TmpComp = %1)")
                        .arg(idTmpComp))
        || !q.siguiente())
        return false;
    c.Tipo = q.valor(0).toInt();
    c.IdEmpresa = q.valor(1).toLongLong();
    c.EmpresaNombre = q.valor(2).toString();
    c.CodCondIVA = q.valor(3).toInt();
    c.Direccion = q.valor(4).toString();
    c.Localidad = q.valor(5).toString();
    c.Provincia = q.valor(6).toString();
    return true;
}

QList<LineaBorrador> leerLineas(qint64 idTmpComp)
{
    QList<LineaBorrador> r;
    ConsultaSQL q(kPropietario, QStringLiteral("MyQCompDetTMP"));
    if (!q.ejecutar(QStringLiteral("SELECT CodigoArticulo, Descripcion, Cantidad, TotalSinImpuestoIncluido,"
                                   " TotalSinImpuestoIncluidoFinal, TotalImpuestoIncluido, PorcAlicuotaIVA,"
                                   " ImporteImpInternoFijoBase FROM TMP_ComprobanteDetalle"
                                   " WHERE (Id_TmpComp = %1) ORDER BY Id_TmpCompDet")
                        .arg(idTmpComp)))
        return r;
    while (q.siguiente()) {
        LineaBorrador l;
        l.CodigoArticulo = q.valor(0).toString();
        l.Descripcion = q.valor(1).toString();
        l.Cantidad = q.valor(2).toDouble();
        l.TotalSinImpuestoIncluido = q.valor(3).toDouble();
        l.TotalSinImpuestoIncluidoFinal = q.valor(4).toDouble();
        l.TotalImpuestoIncluido = q.valor(5).toDouble();
        l.PorcAlicuotaIVA = q.valor(6).toDouble();
        l.ImporteImpInternoFijoBase = q.valor(7).toDouble();
        r << l;
    }
    return r;
}

bool escribirBorrador(qint64 idTmpComp, const QString& columna, const QString& valor)
{
    // Both columns hold 20 characters.
    return ConsultaSQL(kPropietario, QStringLiteral("MyQCompTMP"))
        .ejecutar(QStringLiteral("UPDATE TMP_Comprobante SET %1 = %2 WHERE (Id_TmpComp = %3)")
                      .arg(columna, SqlStr(valor.left(20)))
                      .arg(idTmpComp));
}

} // namespace

// ---- Log ----------------------------------------------------------------------------------------

QString ArchivoLogFiscal()
{
    return QFileInfo(archivoLog()).dir().filePath(QStringLiteral("Fiscal.log"));
}

void TZtFisc::LogFiscal(const QString& texto)
{
    const QString archivo = ArchivoLogFiscal();
    if (!QFileInfo::exists(archivo)) {
        CrearArchivoTexto(archivo);
        AgregarLineaArchivo(archivo, lineaFiscal(QStringLiteral("Inició Archivo Log.")));
    }
    AgregarLineaArchivo(archivo, lineaFiscal(texto));
}

void TZtFisc::LogFiscalEnvio(const QString& texto)
{
    LogFiscal(esHasar() ? QStringLiteral("HsrEnv ") + texto + QStringLiteral(" : ") : texto);
}

void TZtFisc::LogFiscalRespuesta(const QString& texto)
{
    if (esHasar()) {
        const QString todo = HasarOcx.Get_Respuesta(0);
        QString l = QStringLiteral("HsrRpta ") + texto + QStringLiteral(" : ") + todo;
        const int campos = int(todo.count(kFS)) + 1;
        for (int i = 1; i <= campos; ++i)
            l += HasarOcx.Get_Respuesta(i) + u',';
        LogFiscal(l);
    } else if (ImpFiscal == TImpresoraFiscal::TIFEpson) {
        QStringList campos;
        for (int i = 3; i <= 19; ++i)
            campos << (EpsonOcx ? EpsonOcx->Respuesta(i) : QString());
        LogFiscal(QStringLiteral("EpsRpta ") + texto + QStringLiteral(" : ") + campos.join(u','));
    } else {
        LogFiscal(texto);
    }
}

// ---- Status texts -------------------------------------------------------------------------------

QString DecodificarRespuestaHasar(const QString& estadoImp, const QString& estadoFiscal)
{
    const uint imp = estadoImp.trimmed().toUInt(nullptr, 16);
    const uint fis = estadoFiscal.trimmed().toUInt(nullptr, 16);
    static const QList<QPair<uint, QString>> bitsImpresora {
        { 0x0004, QStringLiteral("Falla Impresora.") },
        { 0x0008, QStringLiteral("Impresora fuera de línea.") },
        { 0x0010, QStringLiteral("Auditoria.") },
        { 0x0020, QStringLiteral("Tickets.") },
        { 0x0040, QStringLiteral("Buffer lleno.") },
        { 0x0080, QStringLiteral("Buffer vacío.") },
        { 0x0100, QStringLiteral("Toma de hojas sueltas preparadas.") },
        { 0x0200, QStringLiteral("Hojas sueltas preparadas.") },
        { 0x0400, QStringLiteral("Toma de hojas validación preparadas.") },
        { 0x0800, QStringLiteral("Papel para validación presente.") },
    };
    QString msj;
    for (const auto& [bit, texto] : bitsImpresora)
        if (imp & bit)
            msj += texto;
    msj += u'\r';
    const QString inv = QStringLiteral("inv") + QChar(0x00A0) + QStringLiteral("lido");
    const QList<QPair<uint, QString>> bitsFiscal {
        { 0x0001, QStringLiteral("Falla memoria ") + QStringLiteral("fiscal.") },
        { 0x0002, QStringLiteral("Falla memoria ") + QStringLiteral("trabajo.") },
        { 0x0004, QStringLiteral("Poca bater¡a.") },
        { 0x0008, QStringLiteral("Comando no reconocido.") },
        { 0x0010, QStringLiteral("Campo de datos ") + inv + u'.' },
        { 0x0020, QStringLiteral("Comando ") + inv + QStringLiteral(" para estado fiscal.") },
        { 0x0040, QStringLiteral("Desbordamiento de Totales.") },
        { 0x0080, QStringLiteral("Memoria Fiscal ") + QStringLiteral("llena.") },
        { 0x0100, QStringLiteral("Memoria Fiscal ") + QStringLiteral("casi llena.") },
        { 0x0200, (fis & 0x0400) ? QStringLiteral("Controlador FISCALIZADO.") : QStringLiteral("Impresor CERTIFICADO.") },
        { 0x0400, (fis & 0x0200) ? QStringLiteral("Impresor FISCALIZADO.") : QStringLiteral("Desfiscalizado por soft.") },
        { 0x0800, QStringLiteral("Se necesita cierre de jornada fiscal.") },
        { 0x1000, QStringLiteral("Comprobante fiscal abierto.") },
        { 0x2000,
            (fis & 0x1000) ? QStringLiteral("Documento fiscal abierto.") : QStringLiteral("Documento no fiscal abierto.") },
        { 0x4000, QStringLiteral("Impresión de hoja suelta iniciada.") },
    };
    for (const auto& [bit, texto] : bitsFiscal)
        if (fis & bit)
            msj += texto;
    return msj;
}

QString DescribirStatusFiscal(int valor, const QString& titulo)
{
    static const QStringList impresora {
        QStringLiteral("Bit  1: Sin Uso."),
        QStringLiteral("Bit  2: Sin Uso."),
        QStringLiteral("Bit  3: Error/falla de impresora."),
        QStringLiteral("Bit  4: Impresora fuera de línea."),
        QStringLiteral("Bit  5: Poco papel para la cinta de auditoria."),
        QStringLiteral("Bit  6: Poco papel para comprobantes o Tiques."),
        QStringLiteral("Bit  7: Buffer de impresora lleno."),
        QStringLiteral("Bit  8: Buffer de impresora vacío."),
        QStringLiteral("Bit  9: Toma de hojas sueltas frontal preparada."),
        QStringLiteral("Bit 10: Hoja suelta frontal preparada."),
        QStringLiteral("Bit 11: Toma de hojas para validación preparada."),
        QStringLiteral("Bit 12: Papel para validación presente."),
        QStringLiteral("Bit 13: Gaveta de dinero 1 o 2 abierto."),
        QStringLiteral("Bit 14: Sin uso."),
        QStringLiteral("Bit 15: Impresora sin papel."),
        QStringLiteral("Bit 16: OR lógico de los bits 1 al 7 y 15."),
    };
    static const QStringList fiscal {
        QStringLiteral("Bit  1: Error de comprobación de Memoria Fiscal."),
        QStringLiteral("Bit  2: Error de comprobación de la Memoria de Trabajo."),
        QStringLiteral("Bit  3: Poca batería."),
        QStringLiteral("Bit  4: Comando no reconocido."),
        QStringLiteral("Bit  5: Campo de datos inválido."),
        QStringLiteral("Bit  6: Comando no válido para estado fiscal."),
        QStringLiteral("Bit  7: Desbordamiento de Totales."),
        QStringLiteral("Bit  8: Memoria Fiscal llena."),
        QStringLiteral("Bit  9: Memoria Fiscal casi llena."),
        QStringLiteral("Bit 10: Impresor Fiscal Certificado."),
        QStringLiteral("Bit 11: Impresor Fiscal Fiscalizado."),
        QStringLiteral("Bit 12: Hacer cierre Jornada Fiscal o Número máximo de ítems."),
        QStringLiteral("Bit 13: Documento Fiscal abierto."),
        QStringLiteral("Bit 14: Documento Fiscal abierto o Documento No Fiscal abierto."),
        QStringLiteral("Bit 15: Sin Uso."),
        QStringLiteral("Bit 16: OR lógico de los bits 1 - 9."),
    };
    const QStringList& tabla = titulo == QLatin1String("PrinterCode") ? impresora : fiscal;
    const QString guiones(58, u'-');
    const quint16 v = quint16(valor);
    QString r = titulo + QStringLiteral(": ") + QString::number(valor) + u'\r' + guiones + u'\r'
        + QStringLiteral("Valor BINARIO: ") + QString::number(v, 2).rightJustified(16, u'0') + u'\r' + guiones;
    for (int bit = 0; bit < 16; ++bit)
        if (v & (1u << bit))
            r += u'\r' + tabla.at(bit);
    return r;
}

QString NombreEstadoControlador(int estado)
{
    static const QStringList nombres { "S_NONFORMATTED_MEMORY", "S_NONINITIALIZED_MEMORY", "S_RECEIPT_NOT_OPENED",
        "S_FISCAL_RECEIPT_OPENED", "S_FISCAL_TEXT_ISSUED", "S_NONFISCAL_RECEIPT_OPENED", "S_TENDER", "S_TENDER_CLEARED",
        "S_PERCEPTION", "S_KILLED", "S_RETURN_RECHARGE", "S_DISCOUNT_CHARGE", "S_RECEIPT_CONCEPT", "S_CREDIT_NOTE",
        "S_CREDIT_NOTE_DISCOUNT", "S_CREDIT_NOTE_RETURN", "S_CREDIT_NOTE_PERCEPTION", "S_CREDIT_NOTE_TEXT",
        "S_INTERNAL_USE_RECEIPT", "S_QUOTATION", "S_EMBARK", "S_ACCOUNT", "S_BLOCKED", "S_DNFH_RECEIPT_OPENED",
        "S_CREDIT_NOTE_TENDER" };
    if (estado == 255)
        return QStringLiteral("S_NONE");
    return nombres.value(estado);
}

QString GetLetraCondIVAFiscal(TImpresoraFiscal marca, int codCondIVA)
{
    const bool hasar = marca == TImpresoraFiscal::TIFHasar;
    switch (codCondIVA) {
    case 1: return hasar ? QStringLiteral("C") : QStringLiteral("F");
    case 2: return QStringLiteral("I");
    case 3: return hasar ? QStringLiteral("N") : QStringLiteral("R");
    case 4: return QStringLiteral("E");
    case 5: return hasar ? QStringLiteral("A") : QStringLiteral("N");
    case 7: return QStringLiteral("M");
    default: return QString();
    }
}

// ---- The wrapper --------------------------------------------------------------------------------

TZtFisc::TZtFisc() = default;

TZtFisc::~TZtFisc()
{
    HasarOcx.Finalizar();
    EpsonFPHostControl1.ClosePort();
}

TZtFisc* ZtFisc()
{
    return instancia().get();
}

void LiberarZtFisc()
{
    instancia().reset();
}

bool IniciarControladorFiscal(quint16 Id_PtoVta)
{
    std::unique_ptr<TZtFisc>& z = instancia();
    if (z && z->idPtoVta() == Id_PtoVta)
        return true;
    // Another point of sale's printer: the first one's port is closed before the new one opens,
    // so every later operation talks to the printer of the point of sale it was asked for.
    z.reset();
    auto nuevo = std::make_unique<TZtFisc>();
    if (!nuevo->iniciar(Id_PtoVta))
        return false;
    z = std::move(nuevo);
    return true;
}

bool TZtFisc::esModelo(std::initializer_list<int> modelos) const
{
    return std::find(modelos.begin(), modelos.end(), ImpModelo) != modelos.end();
}

bool TZtFisc::esHasar() const
{
    return ImpFiscal == TImpresoraFiscal::TIFHasar && modelosHasar().contains(ImpModelo);
}

bool TZtFisc::iniciar(quint16 idPtoVta)
{
    ImpresoraOk = false;
    ModoDebug = EsDebugFiscal();
    if (!LeerDatosFiscalesPtoVta(idPtoVta, MyQPtsVtsDatosFiscales))
        return false;
    const TRDatosFiscalesPtoVta& f = MyQPtsVtsDatosFiscales;
    if (f.Marca == QLatin1String("Hasar"))
        ImpFiscal = TImpresoraFiscal::TIFHasar;
    else if (f.Marca == QLatin1String("Epson"))
        ImpFiscal = TImpresoraFiscal::TIFEpson;
    ImpModelo = f.Modelo;
    PuertoCom = quint8(f.Puerto);

    if (ImpFiscal == TImpresoraFiscal::TIFHasar) {
        if (!esHasar())
            return false;
        LogFiscal(QStringLiteral("HsrInic %1/%2/%3").arg(ImpModelo).arg(PuertoCom).arg(f.Baudios));
        HasarOcx.Puerto = PuertoCom;
        HasarOcx.Baudios = f.Baudios;
        if (f.TiempoDeEspera != 0)
            HasarOcx.TiempoDeEspera = f.TiempoDeEspera;
        HasarOcx.Modelo = ImpModelo;
        HasarOcx.PrecioBase = true;
        LogFiscal(QStringLiteral("Comenzar"));
        HasarOcx.Comenzar();
        return !HasarOcx.HuboErrorFiscal();
    }
    if (esLX300()) {
        EpsonOcx = std::make_unique<TEpsonLX300>();
        EpsonOcx->Puerto = PuertoCom;
        EpsonOcx->Velocidad = QString::number(f.Baudios);
        ImpresoraOk = true;
        return true;
    }
    if (esTMU220()) {
        EpsonFPHostControl1.ClosePort();
        EpsonFPHostControl1.CommPort = PuertoCom - 1;
        EpsonFPHostControl1.Purge();
        EpsonFPHostControl1.OpenPort();
        tmuEnviar({ QByteArray("\x00\x01", 2), QByteArray("\x00\x00", 2) });
        return true;
    }
    return false;
}

void TZtFisc::tmuEnviar(const QList<QByteArray>& campos)
{
    for (const QByteArray& c : campos)
        EpsonFPHostControl1.AddDataField(c);
    EpsonFPHostControl1.SendCommand();
    FPEpsonDelay();
}

void TZtFisc::FPEpsonDelay()
{
    while (EpsonFPHostControl1.State() == 2)
        QCoreApplication::processEvents();
}

// ---- Status and errors --------------------------------------------------------------------------

bool TZtFisc::HuboError(bool EmiteMsj)
{
    if (!esHasar())
        return false;
    LogFiscal(QStringLiteral("HuboError?"));
    if (HasarOcx.HuboErrorFiscal())
        LogFiscal(QStringLiteral("Hubo Error Fiscal "));
    else if (HasarOcx.HuboErrorMecanico())
        LogFiscal(QStringLiteral("Hubo Error Mecanico "));
    else if (HasarOcx.HuboFaltaPapel())
        LogFiscal(QStringLiteral("Hubo FaltaPapel "));
    else
        return false;
    if (EmiteMsj)
        MsjError(DecodificarRespuestaHasar(HasarOcx.Get_Respuesta(1), HasarOcx.Get_Respuesta(2)));
    return true;
}

bool TZtFisc::DocumentoFiscalAbierto(bool EmiteMsj)
{
    if (!esHasar())
        return false;
    LogFiscal(QStringLiteral("HayDocFiscAbierto?"));
    if (HasarOcx.EstadoControlador() == THASAR::S_FISCAL_RECEIPT_OPENED) {
        LogFiscal(QStringLiteral("Hay un Doc Fiscal Abierto "));
        if (EmiteMsj)
            MsjError(QStringLiteral("Hay un Documneto Fiscal Abierto"));
        return true;
    }
    LogFiscal(QStringLiteral("No Hay un Doc Fiscal Abierto "));
    return false;
}

bool TZtFisc::DocumentoFiscalNoHomoAbierto(bool EmiteMsj)
{
    if (!esHasar())
        return false;
    LogFiscal(QStringLiteral("HayDocFiscNoHomoAbierto?"));
    QString texto;
    switch (HasarOcx.EstadoControlador()) {
    case THASAR::S_CREDIT_NOTE: texto = QStringLiteral("Hay un DocNoFiscH NotCredito Abierto "); break;
    case THASAR::S_EMBARK: texto = QStringLiteral("Hay un DocNoFiscH Remito Abierto "); break;
    case THASAR::S_DNFH_RECEIPT_OPENED: texto = QStringLiteral("Hay un DocNoFiscH Abierto "); break;
    default: LogFiscal(QStringLiteral("No ")); return false;
    }
    LogFiscal(texto);
    if (EmiteMsj)
        MsjError(texto);
    return true;
}

void TZtFisc::DebugRespuesta(bool Detallada)
{
    if (!ModoDebug)
        return;
    if (ImpFiscal == TImpresoraFiscal::TIFHasar && esModelo({ 8, 13, 19, 35 })) {
        MsjInfo(Detallada ? DecodificarRespuestaHasar(HasarOcx.Get_Respuesta(1), HasarOcx.Get_Respuesta(2))
                          : HasarOcx.Get_Respuesta(0));
    } else if (esLX300()) {
        QString t = QStringLiteral("Respuesta 3 a 19: ");
        for (int i = 3; i <= 19; ++i)
            t += u'\r' + QStringLiteral("%1:").arg(i, 2, 10, QChar(u'0')) + EpsonOcx->Respuesta(i);
        MsjInfo(t);
    }
}

void TZtFisc::MostrarEstadoControlador()
{
    if (!ModoDebug || !esHasar())
        return;
    LogFiscal(QStringLiteral("EstadoControlador."));
    MsjInfo(NombreEstadoControlador(HasarOcx.EstadoControlador()));
}

// ---- Initialisation data, closings, reports -----------------------------------------------------

bool TZtFisc::errorInicializacion()
{
    MsjError(kNoDatosInic);
    return false;
}

bool TZtFisc::GetDatosInicializacion(TRDatosInicFiscal& D)
{
    D = TRDatosInicFiscal();
    if (esHasar()) {
        LogFiscalEnvio(QStringLiteral("GetDatInic Enviar s"));
        HasarOcx.Enviar(QStringLiteral("s"));
        LogFiscalRespuesta(QStringLiteral("DatInic "));
        if (HuboError(false))
            return errorInicializacion();
        D.NroCuit = HasarOcx.Get_Respuesta(3).left(20);
        D.RazonSocial = HasarOcx.Get_Respuesta(4).left(80);
        D.NroSerieImp = HasarOcx.Get_Respuesta(5).left(30);
        D.FechaInic = fechaAAMMDD(HasarOcx.Get_Respuesta(6));
        D.NroPtoVta = HasarOcx.Get_Respuesta(7).left(4);
        D.CodIBrutos = HasarOcx.Get_Respuesta(8).left(20);
        D.FechaInicAct = fechaAAMMDD(HasarOcx.Get_Respuesta(9));
        D.CondIva = HasarOcx.Get_Respuesta(10).left(10);
        if (!D.FechaInic.isValid() || !D.FechaInicAct.isValid()) {
            MsjError(QStringLiteral("Campo Inválido"));
            return false;
        }
        return true;
    }
    if (esLX300()) {
        EpsonOcx->Estado(QStringLiteral("C"));
        LogFiscalRespuesta(QStringLiteral("StstC "));
        D.NroCuit = EpsonOcx->Respuesta(3).left(20);
        D.RazonSocial = EpsonOcx->Respuesta(4).left(80);
        D.NroPtoVta = EpsonOcx->Respuesta(5).left(4);
        D.CondIva = EpsonOcx->Respuesta(6).left(10);
        EpsonOcx->Estado(QStringLiteral("N"));
        D.NroSerieImp = EpsonOcx->Respuesta(3).left(30);
        LogFiscalRespuesta(QStringLiteral("StatN "));
        return true;
    }
    return errorInicializacion();
}

bool TZtFisc::RealizaCierreFiscal(quint8 TipoCierreFiscal, TRComprobante& C, TRCierreFiscal& RCierre)
{
    InicRComprobante(C);
    RCierre = TRCierreFiscal();
    const bool z = TipoCierreFiscal == 80;
    if (esHasar()) {
        LogFiscalEnvio(z ? QStringLiteral("ReporteZ") : QStringLiteral("ReporteX"));
        if (esModelo({ 9, 32 }))
            HasarOcx.Enviar(QStringLiteral("9") + kFS + (z ? u'Z' : u'X'));
        else if (z)
            HasarOcx.ReporteZ();
        else
            HasarOcx.ReporteX();
        LogFiscalRespuesta(QStringLiteral("CierreZX "));
        if (HuboError(true))
            return false;
        auto entero = [&](int n) { return HasarOcx.Get_Respuesta(n).trimmed().toInt(); };
        auto monto = [&](int n) { return importe(HasarOcx.Get_Respuesta(n)); };
        RCierre.NroCierre = entero(3);
        RCierre.CantDFiscCancelados = entero(4);
        RCierre.CantDNFH_Emitidos = entero(5);
        RCierre.CantDNF_Emitidos = entero(6);
        RCierre.CantDF_Emitidos = entero(7);
        RCierre.UltimoDocFiscalBC = entero(9);
        RCierre.UltimoDocFiscalA = entero(10);
        RCierre.MontoVentaDocFisc = monto(11);
        RCierre.MontoIVADocFisc = monto(12);
        RCierre.MontoImpInternosDocFisc = monto(13);
        RCierre.MontoPercepcionesDocFisc = monto(14);
        RCierre.MontoIvaNoInscriptoDocFisc = monto(15);
        RCierre.UltimoNotaCreditoBC = entero(16);
        RCierre.UltimoNotCreditoA = entero(17);
        RCierre.MontoVentaNotadeCredito = monto(18);
        RCierre.MontoIVANotaCredito = monto(19);
        RCierre.MontoImpInternosNotaCredito = monto(20);
        RCierre.MontoPercepcionesNotaCredito = monto(21);
        RCierre.MontoIvaNoInscriptoNotaCredito = monto(22);
        RCierre.UltimoRemito = entero(23);

        // The closing's record: its number stays, so the point of sale's numbering is not used.
        TREmpresa empresa;
        LimpiaREmpresa(empresa);
        C.IdPtoVta = idPtoVta();
        C.NroComprobante = QString::number(RCierre.NroCierre).left(20);
        GetProxNroComprobante(empresa, TipoCierreFiscal, C);
        C.NroComprobante = QString::number(RCierre.NroCierre).left(20);
        const QDateTime ahora = GetFechaHoraServidor();
        C.Fecha = ahora.date();
        C.Hora = ahora.time();
        C.NetoGravado = RCierre.MontoVentaDocFisc
            - (RCierre.MontoIVADocFisc + RCierre.MontoImpInternosDocFisc + RCierre.MontoPercepcionesDocFisc
                + RCierre.MontoIvaNoInscriptoDocFisc);
        C.NetoNoGravado = 0;
        C.SubTotal = C.NetoGravado;
        C.IVA = RCierre.MontoIVADocFisc;
        C.Total = RCierre.MontoVentaDocFisc;

        if (RCierre.NroCierre >= 3700)
            MsjInfo(QStringLiteral("Cuidado : Restan (") + QString::number(kMaxCierresZ - RCierre.NroCierre)
                + QStringLiteral(") Cierres-Z. Comuniquese con su Contador para Iniciar el proceso de Recambio de "
                                 "Memoria Fiscal."));
        return true;
    }
    if (esLX300()) {
        const QString letra = z ? QStringLiteral("Z") : QStringLiteral("X");
        const bool ok = EpsonOcx->CerrarJornada(letra);
        LogFiscalRespuesta(QStringLiteral("Cierre") + letra + u' ');
        return ok;
    }
    if (esTMU220()) {
        EpsonFPHostControl1.Purge();
        EpsonFPHostControl1.OpenPort();
        EpsonFPHostControl1.Purge();
        if (z)
            tmuEnviar({ QByteArray("\x08\x01", 2), QByteArray() });
        else
            tmuEnviar({ QByteArray("\x08\x02", 2), QByteArray("\x00\x00", 2) });
        return EpsonFPHostControl1.Resultado();
    }
    return false;
}

bool TZtFisc::GetTotalCierresZPorNumero(int NroCierreZ)
{
    if (esLX300()) {
        MsjError(QStringLiteral("ReporteZPorNumeros No implementada en Epson... "));
        return false;
    }
    if (!esHasar())
        return false;
    if (NroCierreZ < 1 || NroCierreZ > kMaxCierresZ) {
        MsjError(QStringLiteral("Error en los Nro de CierreZ solicitado deben ser entre 1 y 3800"));
        return false;
    }
    LogFiscalEnvio(QStringLiteral("ReporteZIndividualPorNumero,") + QString::number(NroCierreZ));
    HasarOcx.ReporteZIndividualPorNumero(NroCierreZ);
    LogFiscalRespuesta(QStringLiteral("InfZet "));
    return !HuboError(false);
}

bool TZtFisc::GetTotalesCierresZporNumeros(int NroZDesde, int NroZHasta)
{
    if (esLX300()) {
        MsjError(QStringLiteral("En desarrollo. el emulador no recibe el comando. ver el manual epson"));
        EpsonOcx->Auditoria(QString::number(NroZDesde), QString::number(NroZHasta));
        LogFiscalRespuesta(QStringLiteral("AudZet "));
        return false;
    }
    if (!esHasar())
        return false;
    auto fuera = [](int n) { return n < 1 || n > kMaxCierresZ; };
    if (fuera(NroZDesde) || fuera(NroZHasta)) {
        MsjError(QStringLiteral("Error en los Nro de CierreZ solicitados deben ser entre 1 y 3800"));
        return false;
    }
    LogFiscalEnvio(QStringLiteral("ReporteZPorNumeros,%1,%2").arg(NroZDesde).arg(NroZHasta));
    HasarOcx.ReporteZPorNumeros(NroZDesde, NroZHasta, true);
    LogFiscalRespuesta(QStringLiteral("ResZet "));
    return !HuboError(false);
}

bool TZtFisc::GetTotalesCierresZporFechas(const QDate& FDesde, const QDate& FHasta)
{
    if (esLX300()) {
        MsjError(QStringLiteral("ReporteZPorFechas No implementada en Epson... "));
        return false;
    }
    if (!esHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("ReporteZPorFechas,") + FDesde.toString(QStringLiteral("dd/MM/yyyy")) + u','
        + FHasta.toString(QStringLiteral("dd/MM/yyyy")));
    HasarOcx.ReporteZPorFechas(FDesde, FHasta, true);
    LogFiscalRespuesta(QStringLiteral("ResZet "));
    return !HuboError(false);
}

bool TZtFisc::GetCapacidadRestanteImpFiscal(int& CantZRealizados, int& CantZRestantes)
{
    CantZRealizados = 0;
    CantZRestantes = 0;
    if (esLX300()) {
        MsjError(QStringLiteral("ReporteZPorNumeros No implementada en Epson... "));
        return false;
    }
    if (!esHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("CapacidadRestante"));
    HasarOcx.CapacidadRestante();
    LogFiscalRespuesta(QStringLiteral("CapRes "));
    CantZRealizados = HasarOcx.Get_Respuesta(4).trimmed().toInt();
    CantZRestantes = kMaxCierresZ - CantZRealizados;
    return !HuboError(false);
}

// ---- Date and time ------------------------------------------------------------------------------

bool TZtFisc::GetFechaHoraFiscal(QDateTime& FechaHora)
{
    if (esHasar()) {
        LogFiscalEnvio(QStringLiteral("FechaHoraFiscal Get"));
        FechaHora = HasarOcx.FechaHoraFiscal();
        LogFiscalRespuesta(QStringLiteral("GetFecha "));
        return !HuboError(true);
    }
    if (esLX300()) {
        EpsonOcx->FechaHora(QStringLiteral("G"));
        LogFiscalRespuesta(QStringLiteral("GetFecha "));
        const QString fecha = EpsonOcx->Respuesta(3).trimmed();
        const QString hora = EpsonOcx->Respuesta(4).trimmed();
        if (fecha.isEmpty() || hora.isEmpty()) {
            MsjError(QStringLiteral("La Respuesta de FechaHoraFiscal es Vacia."));
            return false;
        }
        FechaHora = QDateTime(fechaAAMMDD(fecha), QTime::fromString(hora, QStringLiteral("HHmmss")));
        MsjInfo(QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Hora: ") + hora + u'\r'
            + FechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return false;
    }
    return false;
}

bool TZtFisc::SetFechaHoraFiscal(const QDateTime& FechaHora)
{
    if (ImpFiscal == TImpresoraFiscal::TIFHasar && esModelo({ 8, 13, 19, 35 })) {
        LogFiscalEnvio(QStringLiteral("FechaHoraFiscal Set") + FechaHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        HasarOcx.setFechaHoraFiscal(FechaHora);
        if (HuboError(true))
            return false;
        LogFiscalRespuesta(QStringLiteral("SetFecha "));
        return true;
    }
    if (esLX300()) {
        EpsonOcx->FechaHora(QStringLiteral("S"));
        LogFiscalRespuesta(QStringLiteral("SetFecha "));
        const QString fecha = EpsonOcx->Respuesta(3).trimmed();
        const QString hora = EpsonOcx->Respuesta(4).trimmed();
        if (fecha.isEmpty() || hora.isEmpty())
            MsjError(QStringLiteral("La Respuesta de FechaHoraFiscal es Vacia."));
        else
            MsjInfo(QStringLiteral("Fecha: ") + fecha + QStringLiteral(" Hora: ") + hora + u'\r'
                + QDateTime(fechaAAMMDD(fecha), QTime::fromString(hora, QStringLiteral("HHmmss")))
                      .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        return false;
    }
    return false;
}

bool TZtFisc::VerificarFecha()
{
    QDateTime controlador;
    if (!GetFechaHoraFiscal(controlador)) {
        MsjInfo(QStringLiteral("No se ha podido Verificar Fecha del Controlador."));
        return false;
    }
    const QString pc = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString cf = controlador.date().toString(QStringLiteral("dd-MM-yyyy"));
    if (pc == cf)
        return true;
    const QString texto =
        QStringLiteral("Diferencia de Fecha entre Pc: ") + pc + QStringLiteral(" y Controlador Fiscal : ") + cf;
    LogFiscal(texto);
    MsjError(texto);
    return false;
}

// ---- Settings -----------------------------------------------------------------------------------

bool TZtFisc::GetVersionOCX(QString& version)
{
    version.clear();
    if (ImpFiscal == TImpresoraFiscal::TIFHasar && esModelo({ 8, 13, 19, 35 })) {
        LogFiscalEnvio(QStringLiteral("Version Ocx"));
        version = HasarOcx.Version();
        LogFiscalRespuesta(QStringLiteral("GetOcx "));
        return !HuboError(false);
    }
    if (esLX300())
        MsjError(QStringLiteral("Comando: Version OCX no soporteado por Epson"));
    return false;
}

bool TZtFisc::SetREImpresionXCancelacion(QChar Param)
{
    if (!esHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("Set REIMPRESION_CANCELADOS"));
    HasarOcx.ConfigurarControlador(56, QString(Param));
    LogFiscalRespuesta(QStringLiteral("Cancel "));
    // A setting the printer refused is not reported as made.
    return !HuboError(false);
}

bool TZtFisc::SetLimiteConsFinal(double Limite)
{
    if (Limite == 0 || !esHasar())
        return false;
    LogFiscalEnvio(QStringLiteral("Set SetLimiteConsFinal"));
    const QStringList c = HasarOcx.ObtenerConfiguracion();
    auto si = [](const QString& v) { return v == QLatin1String("P") || v == QLatin1String("F"); };
    HasarOcx.ConfigurarControladorPorBloque(importe(c.value(0)), Limite, importe(c.value(2)), c.value(3).toInt(),
        si(c.value(4)), si(c.value(5)), si(c.value(6)));
    LogFiscalRespuesta(QStringLiteral("Cancel "));
    return !HuboError(false);
}

bool TZtFisc::CancelarComprobanteFiscal()
{
    if (esHasar()) {
        LogFiscalEnvio(QStringLiteral("TratarDeCancelarTodo"));
        HasarOcx.TratarDeCancelarTodo();
        LogFiscalRespuesta(QStringLiteral("Cancel "));
        return true;
    }
    if (esLX300()) {
        const bool ok = EpsonOcx->PagoFactura({ QStringLiteral("Cancelado"), QStringLiteral("000000000000"), QStringLiteral("C") });
        LogFiscalRespuesta(QStringLiteral("Cancel "));
        return ok;
    }
    if (esTMU220()) {
        tmuEnviar({ QByteArray("\x0A\x07", 2), QByteArray("\x00\x00", 2) });
        return EpsonFPHostControl1.Resultado();
    }
    return false;
}

// ---- Documents ----------------------------------------------------------------------------------

QString TZtFisc::letraDocumento(int tipo) const
{
    switch (tipo) {
    case 12:
    case 13: return QStringLiteral("F");
    case 15:
    case 16: return QStringLiteral("D");
    case 18:
    case 19: return QStringLiteral("N");
    case 114: return QStringLiteral("E");
    default: return QString();
    }
}

bool TZtFisc::AbrirDocumentoFiscal(quint8 CondIvaEmisor)
{
    CabeceraBorrador cab;
    if (!leerCabecera(IdTmpComp, cab))
        return false;
    const int tipo = cab.Tipo;
    if (ImpFiscal == TImpresoraFiscal::TIFHasar) {
        if (!esHasar() || !QList<int> { 12, 13, 15, 16 }.contains(tipo))
            return false;
        if (DocumentoFiscalAbierto(false))
            CancelarComprobanteFiscal();
        if (DocumentoFiscalAbierto(false))
            return false;
        const bool viejo = esModelo({ 9, 32 });
        int codigo = 0;
        switch (tipo) {
        case 12: codigo = viejo ? 65 : 48; break;
        case 13: codigo = viejo ? 66 : 49; break;
        case 15: codigo = viejo ? 50 : 68; break;
        case 16: codigo = viejo ? 51 : 69; break;
        }
        LogFiscalEnvio(QStringLiteral("AbrirComprobanteFiscal,") + QString::number(tipo));
        HasarOcx.AbrirComprobanteFiscal(codigo);
        LogFiscalRespuesta(QStringLiteral("OpnDocF "));
        if (HuboError(true))
            return false;
        const QString numero = enteroPlano(HasarOcx.Get_Respuesta(3));
        if (numero.isEmpty()) {
            escribirBorrador(IdTmpComp, QStringLiteral("Numero"), QString());
            MsjError(QStringLiteral("Datos no inválidos en campo. Operación Cancelada."));
            return false;
        }
        escribirBorrador(IdTmpComp, QStringLiteral("Numero"), numero);
        QString cai;
        if ((tipo == 12 || tipo == 15) && esModelo({ 13, 19, 35 })) {
            LogFiscalEnvio(QStringLiteral("ObtenerCAIUltimoDocumentoA"));
            HasarOcx.ObtenerCAIUltimoDocumentoA();
            LogFiscalRespuesta(QStringLiteral("ObtCai "));
            if (HuboError(true)) {
                CancelarComprobanteFiscal();
                return false;
            }
            // The P1120 gives no CAI.
            if (ImpModelo != 35)
                cai = HasarOcx.Get_Respuesta(6).trimmed();
        }
        escribirBorrador(IdTmpComp, QStringLiteral("CAIE"), cai);
        return true;
    }
    if (esLX300()) {
        const QString claseAB = QList<int> { 12, 15, 18 }.contains(tipo) ? QStringLiteral("A") : QStringLiteral("B");
        const QStringList campos { letraDocumento(tipo), QStringLiteral("C"), claseAB, QStringLiteral("1"),
            QStringLiteral("F"), QStringLiteral("10"), GetLetraCondIVAFiscal(ImpFiscal, CondIvaEmisor),
            GetLetraCondIVAFiscal(ImpFiscal, cab.CodCondIVA), cab.EmpresaNombre.left(60), QString(kDEL),
            QString(kDEL), QString(), QStringLiteral("N"), cab.Direccion.left(60), cab.Localidad.left(40),
            cab.Provincia.left(40), QString(kDEL), QString(kDEL), QStringLiteral("G") };
        if (!EpsonOcx->AbrirFactura(campos)) {
            MsjError(QStringLiteral("Error al abrir ComprobanteFiscal"));
            return false;
        }
        LogFiscalRespuesta(QStringLiteral("OpnDocF "));
        return true;
    }
    if (esTMU220()) {
        EpsonFPHostControl1.Purge();
        EpsonFPHostControl1.OpenPort();
        EpsonFPHostControl1.Purge();
        tmuEnviar({ QByteArray("\x0A\x01", 2), QByteArray("\x00\x00", 2) });
        return EpsonFPHostControl1.Resultado();
    }
    return false;
}

bool TZtFisc::AbrirDocumentoNoFiscalHomologado(quint8)
{
    CabeceraBorrador cab;
    if (!esHasar() || !leerCabecera(IdTmpComp, cab))
        return false;
    const int tipo = cab.Tipo;
    if (!QList<int> { 18, 19, 114 }.contains(tipo))
        return false;
    if (DocumentoFiscalNoHomoAbierto(false)) {
        MsjError(QStringLiteral("Hay un documento abierto"));
        return false;
    }
    const bool nuevos = esModelo({ 8, 13, 19, 35 });
    auto referencia = [&](quint8 tipoFactura) {
        int id = 0;
        if (GanchosZtFisc::elegirComprobanteReferencia)
            id = GanchosZtFisc::elegirComprobanteReferencia(
                QStringLiteral("Seleccione un comprobante de referencia"), tipoFactura, cab.IdEmpresa);
        HasarOcx.Set_DocumentoDeReferencia(1, id != 0 ? GetNombreAbrevYNroComprobante(id) : QStringLiteral("Devolución"));
    };
    if (tipo == 18) {
        if (nuevos) {
            referencia(12);
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Nota_Credito_A)"));
            HasarOcx.AbrirDNFH(82);
        } else {
            HasarOcx.AbrirDNFH(52);
        }
    } else if (tipo == 19) {
        if (nuevos) {
            referencia(13);
            LogFiscalEnvio(QStringLiteral("AbrirDNFH(Nota_Credito_B)"));
            HasarOcx.AbrirDNFH(83);
        } else {
            LogFiscalEnvio(QStringLiteral("Abrir DNFH Enviar,S,T"));
            HasarOcx.Enviar(QString(QChar(128)) + kFS + u'S' + kFS + u'T');
        }
    } else if (nuevos) {
        LogFiscalEnvio(QStringLiteral("AbrirDNFH(Remito)"));
        HasarOcx.AbrirDNFH(114);
    } else {
        LogFiscalEnvio(QStringLiteral("Abrir DNFH Enviar,r,T"));
        HasarOcx.Enviar(QString(QChar(128)) + kFS + u'r' + kFS + u'T');
    }
    const QString numero = enteroPlano(HasarOcx.Get_Respuesta(3));
    if (!DocumentoFiscalNoHomoAbierto(false)) {
        MsjError(QStringLiteral("No Hay un documento DNFH abierto. Cancela"));
        return false;
    }
    LogFiscalRespuesta(QStringLiteral("OpnDocN "));
    MostrarEstadoControlador();
    const bool error = HuboError(true);
    escribirBorrador(IdTmpComp, QStringLiteral("Numero"), numero);
    return !error;
}

bool TZtFisc::VentaItems()
{
    CabeceraBorrador cab;
    if (!leerCabecera(IdTmpComp, cab))
        return false;
    const int tipo = cab.Tipo;
    const QList<LineaBorrador> lineas = leerLineas(IdTmpComp);
    if (esHasar()) {
        if (!DocumentoFiscalAbierto(false) && !DocumentoFiscalNoHomoAbierto(false)) {
            MsjInfo(QStringLiteral("No hay un Documneto Abierto"));
            LogFiscal(QStringLiteral("Ya hay un Doc Abierto "));
            return false;
        }
        const bool nuevos = esModelo({ 8, 13, 19, 35 });
        for (const LineaBorrador& l : lineas) {
            if (QList<int> { 12, 13, 15, 16, 18, 19 }.contains(tipo)) {
                const QString texto = nuevos ? u'(' + l.CodigoArticulo + u')' + l.Descripcion : l.Descripcion.left(20);
                LogFiscalEnvio(QStringLiteral("ImprimirItem,,") + texto + u',' + numeroUsuario(l.Cantidad) + u','
                    + numeroUsuario(l.TotalSinImpuestoIncluido) + u',' + numeroUsuario(l.PorcAlicuotaIVA) + u','
                    + numeroUsuario(l.PorcAlicuotaIVA) + u',' + numeroUsuario(l.ImporteImpInternoFijoBase));
                HasarOcx.ImprimirItem(texto, l.Cantidad, l.TotalSinImpuestoIncluidoFinal, l.PorcAlicuotaIVA,
                    l.ImporteImpInternoFijoBase);
                LogFiscalRespuesta(QStringLiteral("VtaItem "));
            } else if (tipo == 114) {
                LogFiscalEnvio(QStringLiteral("ItemEnRemito usando VtaItem"));
                if (ImpModelo == 8 && l.Cantidad > 999) {
                    LogFiscal(QStringLiteral("ItemEnRemito Cantidad no soportada,") + numeroUsuario(l.Cantidad));
                    MsjError(QStringLiteral("La Cantidad No puede ser superior a 999 unidades con 4 digitos de decimales"));
                    return false;
                }
                if (ImpModelo == 35)
                    HasarOcx.ImprimirItemEnRemito(l.Descripcion, l.Cantidad);
                else
                    HasarOcx.ImprimirItem(l.Descripcion, l.Cantidad, l.TotalSinImpuestoIncluidoFinal, l.PorcAlicuotaIVA,
                        l.ImporteImpInternoFijoBase);
                LogFiscalRespuesta(QStringLiteral("ItemRem "));
            }
            if (HuboError(false))
                return false;
        }
        return !HuboError(true);
    }
    if (esLX300()) {
        for (const LineaBorrador& l : lineas) {
            const QStringList campos { l.Descripcion.left(20), soloDigitos(l.Cantidad, 3, 8),
                soloDigitos(l.TotalImpuestoIncluido, 2, 11), soloDigitos(l.PorcAlicuotaIVA, 2), QStringLiteral("M"),
                QStringLiteral("00000"), QStringLiteral("00000000"), QString(kDEL), QString(kDEL), QString(kDEL),
                QStringLiteral("0000"), QStringLiteral("000000000000000") };
            if (!EpsonOcx->ItemFactura(campos)) {
                MsjError(QStringLiteral("Error Venta Item"));
                return false;
            }
        }
        return true;
    }
    if (esTMU220()) {
        for (const LineaBorrador& l : lineas) {
            tmuEnviar({ QByteArray("\x0A\x02", 2), QByteArray("\x00\x00", 2), ACp1252(l.Descripcion.left(20)),
                soloDigitos(l.Cantidad, 4).toLatin1(), soloDigitos(l.TotalImpuestoIncluido, 4).toLatin1(),
                soloDigitos(l.PorcAlicuotaIVA, 2).toLatin1() });
            EpsonFPHostControl1.Purge();
            if (!EpsonFPHostControl1.Resultado()) {
                MsjError(QStringLiteral("Error Venta Item"));
                return false;
            }
        }
        return true;
    }
    return false;
}

bool TZtFisc::CerrarDocumentoFiscal()
{
    if (esHasar()) {
        if (ImpModelo == 8) {
            LogFiscalEnvio(QStringLiteral("CerrarComprobanteFiscal"));
            HasarOcx.CerrarComprobanteFiscal();
        } else {
            LogFiscalEnvio(QStringLiteral("CerrarComprobanteFiscal modo615"));
            HasarOcx.Modelo = 2;
            HasarOcx.CerrarComprobanteFiscal();
            HasarOcx.Modelo = ImpModelo;
        }
        LogFiscalRespuesta(QStringLiteral("ClsDocF "));
        return !HuboError(true);
    }
    if (esLX300()) {
        CabeceraBorrador cab;
        if (!leerCabecera(IdTmpComp, cab))
            return false;
        const QString letra = letraDocumento(cab.Tipo);
        const QString claseAB =
            QList<int> { 12, 15, 18 }.contains(cab.Tipo) ? QStringLiteral("A") : QStringLiteral("B");
        const bool ok = EpsonOcx->CerrarFactura({ letra, claseAB, QStringLiteral("TOTAL") });
        LogFiscalRespuesta(QStringLiteral("ClsDoc ") + letra + u' ');
        if (!ok) {
            MsjError(QStringLiteral("PrinterStatus:") + EpsonOcx->Respuesta(1) + u'\r' + QStringLiteral("FiscalStatus: ")
                + EpsonOcx->Respuesta(2));
            return false;
        }
        escribirBorrador(IdTmpComp, QStringLiteral("Numero"), enteroPlano(EpsonOcx->Respuesta(3)));
        return true;
    }
    if (esTMU220()) {
        tmuEnviar({ QByteArray("\x0A\x06", 2), QByteArray("\x00\x00", 2), {}, {}, {}, {}, {}, {} });
        escribirBorrador(IdTmpComp, QStringLiteral("Numero"), enteroPlano(EpsonFPHostControl1.GetExtraField(1)));
        return EpsonFPHostControl1.Resultado();
    }
    return false;
}

bool TZtFisc::CerrarDocumentoNoFiscalHomologado()
{
    if (ImpFiscal != TImpresoraFiscal::TIFHasar)
        return false;
    if (esModelo({ 8, 13, 19 })) {
        const QString comando(QChar(129));
        LogFiscalEnvio(QStringLiteral("CloseDNFH Enviar ") + comando);
        HasarOcx.Enviar(comando);
    } else if (ImpModelo == 35) {
        HasarOcx.CerrarDNFH();
    } else {
        return false;
    }
    LogFiscalRespuesta(QStringLiteral("ClsDocNFH "));
    return !HuboError(true);
}
