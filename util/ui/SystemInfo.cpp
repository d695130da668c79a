#include "SystemInfo.h"

#include "GanchosDialogos.h"
#include "qmkString.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#ifdef QT_NETWORK_LIB
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#endif

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <unistd.h>

namespace {

QString leerArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of "clave : valor" lines (/proc/cpuinfo, /proc/meminfo); the first match.
QString valorProc(const QString& texto, const QString& clave)
{
    for (const QString& linea : texto.split(u'\n')) {
        const int dos = linea.indexOf(u':');
        if (dos > 0 && linea.left(dos).trimmed() == clave)
            return linea.mid(dos + 1).trimmed();
    }
    return QString();
}

qint64 kbProc(const QString& meminfo, const QString& clave)
{
    return valorProc(meminfo, clave).section(u' ', 0, 0).toLongLong() * 1024;
}

// An unknown size reads blank rather than "0 bytes".
QString MemoriaLegible(qint64 bytes)
{
    return bytes > 0 ? TamanoLegible(bytes) : QString();
}


QString tiempoEnFuncionamiento()
{
    bool ok = false;
    const qint64 s = leerArchivo(QStringLiteral("/proc/uptime")).section(u' ', 0, 0).toDouble(&ok);
    if (!ok)
        return QString();
    const qint64 dias = s / 86400;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg((s % 86400) / 3600, 2, 10, QLatin1Char('0'))
                            .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
                            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return dias > 0 ? QStringLiteral("%1 %2 %3")
                          .arg(dias)
                          .arg(dias == 1 ? QStringLiteral("día") : QStringLiteral("días"), hms)
                    : hms;
}

// IPv4 addresses of the interfaces that are up, the machine's own before the loopback.
QStringList direccionesLocales()
{
    QStringList propias, bucle;
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return {};
    for (ifaddrs* i = lista; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP))
            continue;
        char texto[INET_ADDRSTRLEN] = {};
        const auto* dir = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &dir->sin_addr, texto, sizeof texto))
            continue;
        ((i->ifa_flags & IFF_LOOPBACK) ? bucle : propias) << QString::fromLatin1(texto);
    }
    freeifaddrs(lista);
    return propias + bucle;
}

QString usuarioSistema()
{
    if (const passwd* p = getpwuid(geteuid()))
        return QString::fromLocal8Bit(p->pw_name);
    return qEnvironmentVariable("USER");
}

QString grupoTrabajo()
{
    const QString d = leerArchivo(QStringLiteral("/proc/sys/kernel/domainname")).trimmed();
    return d == QLatin1String("(none)") ? QString() : d;
}

QString frecuenciaMhz(const QString& cpuinfo)
{
    // The nominal frequency; the cpuinfo figure moves with the load.
    const qint64 khz = leerArchivo(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
                           .trimmed()
                           .toLongLong();
    if (khz > 0)
        return QString::number(khz / 1000);
    const QString mhz = valorProc(cpuinfo, QStringLiteral("cpu MHz"));
    return mhz.isEmpty() ? QString() : QString::number(qRound(mhz.toDouble()));
}

QString cacheL2()
{
    // The size file reads like "1024K".
    for (int i = 0; i < 8; ++i) {
        const QString base = QStringLiteral("/sys/devices/system/cpu/cpu0/cache/index%1/").arg(i);
        if (leerArchivo(base + QLatin1String("level")).trimmed() == QLatin1String("2")) {
            const QString t = leerArchivo(base + QLatin1String("size")).trimmed();
            QString digitos;
            for (QChar c : t) {
                if (!c.isDigit())
                    break;
                digitos += c;
            }
            return digitos;
        }
    }
    return QString();
}

bool es64Bits(const QString& cpuinfo)
{
    const QStringList banderas = valorProc(cpuinfo, QStringLiteral("flags")).split(u' ');
    return banderas.contains(QLatin1String("lm"))
        || QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

#ifdef QT_NETWORK_LIB
// The operating system reports a way out to the internet when it has a default route.
bool hayConexionInternet()
{
    const QStringList lineas = leerArchivo(QStringLiteral("/proc/net/route")).split(u'\n');
    for (const QString& l : lineas.mid(1)) {
        const QStringList c = l.split(u'\t');
        if (c.size() > 1 && c[1] == QLatin1String("00000000"))
            return true;
    }
    for (const QString& l : leerArchivo(QStringLiteral("/proc/net/ipv6_route")).split(u'\n')) {
        if (l.startsWith(QLatin1String("00000000000000000000000000000000 00"))
            && !l.trimmed().endsWith(QLatin1String("lo")))
            return true;
    }
    return false;
}

// Keeps the digits and points of the echo service's answer, in order.
QString soloDireccion(const QByteArray& respuesta)
{
    QString r;
    for (char c : respuesta) {
        if ((c >= '0' && c <= '9') || c == '.')
            r += QLatin1Char(c);
    }
    return r;
}

#endif

class TFrmSystemInfo : public QDialog {
public:
    TFrmSystemInfo()
    {
        setWindowTitle(QStringLiteral("Información de Sistema"));
        setWindowFlag(Qt::Tool);
        auto* cuerpo = new QVBoxLayout(this);

        auto* tiempo = grupo(QStringLiteral("Tiempo en Funcionamiento"));
        m_tiempo = new QLabel(tiempo);
        m_tiempo->setAlignment(Qt::AlignCenter);
        m_tiempo->setStyleSheet(QStringLiteral("color: red;"));
        new QVBoxLayout(tiempo);
        tiempo->layout()->addWidget(m_tiempo);
        cuerpo->addWidget(tiempo);

        auto* procesador = grupo(QStringLiteral("Procesador"));
        auto* fProc = new QFormLayout(procesador);
        m_fabricante = fila(fProc, "Fabricante");
        m_modelo = fila(fProc, "Modelo");
        m_frecuencia = fila(fProc, "Freq Mhz");
        m_cache = fila(fProc, "L2 Cache");
        m_64 = fila(fProc, "64 Bits");
        cuerpo->addWidget(procesador);

        auto* memoria = grupo(QStringLiteral("Memoria"));
        auto* fMem = new QHBoxLayout(memoria);
        auto* ram = grupo(QStringLiteral("RAM"));
        auto* fRam = new QFormLayout(ram);
        m_ramTotal = fila(fRam, "Total");
        m_ramLibre = fila(fRam, "Libre");
        auto* virtual_ = grupo(QStringLiteral("Virtual"));
        auto* fVirt = new QFormLayout(virtual_);
        m_virtTotal = fila(fVirt, "Total");
        m_virtLibre = fila(fVirt, "Libre");
        fMem->addWidget(ram);
        fMem->addWidget(virtual_);
        cuerpo->addWidget(memoria);

        auto* so = grupo(QStringLiteral("Sist. Oper"));
        auto* fSo = new QFormLayout(so);
        m_version = fila(fSo, "Versión");
        m_productId = fila(fSo, "Product ID");
        m_servicePack = fila(fSo, "Service Pack");
        cuerpo->addWidget(so);

        auto* pantalla = grupo(QStringLiteral("Pantalla"));
        auto* fPant = new QFormLayout(pantalla);
        m_tamano = fila(fPant, "Tamaño");
        m_bits = fila(fPant, "Bits");
        cuerpo->addWidget(pantalla);

        auto* red = grupo(QStringLiteral("Red"));
        auto* fRed = new QFormLayout(red);
        m_equipo = fila(fRed, "Nombre Equipo");
        m_grupoTrabajo = fila(fRed, "Grupo Trabajo");
        CmbxIpLocales = new QComboBox(this);
        CmbxIpLocales->setObjectName(QStringLiteral("CmbxIpLocales"));
        CmbxIpLocales->setToolTip(QStringLiteral("IP Locales de Adaptadores Lan"));
        m_ipLocal = new QLabel(red);
        auto* ip = new QHBoxLayout;
        ip->addWidget(m_ipLocal, 1);
        ip->addWidget(CmbxIpLocales, 1);
        fRed->addRow(QStringLiteral("IP Local"), ip);
        m_usuario = fila(fRed, "Usuario Actual");
        m_ipPublica = fila(fRed, "IP Publica");
        m_ipPublica->setObjectName(QStringLiteral("LblIpPublica"));
        cuerpo->addWidget(red);

        JvXPBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        JvXPBtnAceptar->setObjectName(QStringLiteral("JvXPBtnAceptar"));
        JvXPBtnAceptar->setToolTip(QStringLiteral("Acepta los datos y sale"));
        JvXPBtnAceptar->setDefault(true);
        connect(JvXPBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        botones->addWidget(JvXPBtnAceptar);
        cuerpo->addLayout(botones);
        setMinimumWidth(480);
    }

    void llenar()
    {
        m_tiempo->setText(tiempoEnFuncionamiento());

        const QString cpu = leerArchivo(QStringLiteral("/proc/cpuinfo"));
        m_fabricante->setText(valorProc(cpu, QStringLiteral("vendor_id")));
        m_modelo->setText(valorProc(cpu, QStringLiteral("model name")));
        m_frecuencia->setText(frecuenciaMhz(cpu));
        m_cache->setText(cacheL2());
        m_64->setText(es64Bits(cpu) ? QStringLiteral("SI") : QStringLiteral("NO"));

        const QString mem = leerArchivo(QStringLiteral("/proc/meminfo"));
        const qint64 ramTotal = kbProc(mem, QStringLiteral("MemTotal"));
        const qint64 ramLibre = kbProc(mem, QStringLiteral("MemAvailable"));
        m_ramTotal->setText(MemoriaLegible(ramTotal));
        m_ramLibre->setText(MemoriaLegible(ramLibre));
        // Virtual memory is the physical memory and the swap together.
        m_virtTotal->setText(MemoriaLegible(ramTotal + kbProc(mem, QStringLiteral("SwapTotal"))));
        m_virtLibre->setText(MemoriaLegible(ramLibre + kbProc(mem, QStringLiteral("SwapFree"))));

        m_version->setText(QSysInfo::prettyProductName());
        m_productId->setText((QSysInfo::productType() + u' ' + QSysInfo::productVersion()).trimmed());
        m_servicePack->setText((QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion()).trimmed());

        if (const QScreen* s = QGuiApplication::primaryScreen()) {
            m_tamano->setText(QStringLiteral("%1 x %2").arg(s->size().width()).arg(s->size().height()));
            m_bits->setText(QString::number(s->depth()));
        }

        m_equipo->setText(QSysInfo::machineHostName());
        m_grupoTrabajo->setText(grupoTrabajo());
        CmbxIpLocales->clear();
        CmbxIpLocales->addItems(direccionesLocales());
        CmbxIpLocales->setCurrentIndex(CmbxIpLocales->count() > 0 ? 0 : -1);
        m_ipLocal->setText(CmbxIpLocales->currentText());
        m_usuario->setText(usuarioSistema());
        m_ipPublica->clear();
        pedirIpPublica();
    }

    QComboBox* CmbxIpLocales;
    QPushButton* JvXPBtnAceptar;

private:
    QGroupBox* grupo(const QString& titulo)
    {
        auto* g = new QGroupBox(titulo, this);
        return g;
    }

    QLabel* fila(QFormLayout* filas, const char* etiqueta)
    {
        auto* valor = new QLabel(filas->parentWidget());
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        filas->addRow(QString::fromUtf8(etiqueta), valor);
        return valor;
    }

    // The answer arrives while the window is open; closing the window drops a pending request.
    void pedirIpPublica()
    {
#ifdef QT_NETWORK_LIB
        const QUrl direccion(GanchosDialogos::DireccionServicioIpPublica());
        if (!direccion.isValid() || direccion.scheme() != QLatin1String("https") || !hayConexionInternet())
            return;
        auto* red = new QNetworkAccessManager(this);
        QNetworkRequest pedido(direccion);
        pedido.setTransferTimeout(10000);
        QNetworkReply* respuesta = red->get(pedido);
        connect(respuesta, &QNetworkReply::finished, this, [this, respuesta] {
            respuesta->deleteLater();
            if (respuesta->error() == QNetworkReply::NoError)
                m_ipPublica->setText(soloDireccion(respuesta->read(256)));
        });
#endif
    }

    QLabel* m_tiempo;
    QLabel* m_fabricante;
    QLabel* m_modelo;
    QLabel* m_frecuencia;
    QLabel* m_cache;
    QLabel* m_64;
    QLabel* m_ramTotal;
    QLabel* m_ramLibre;
    QLabel* m_virtTotal;
    QLabel* m_virtLibre;
    QLabel* m_version;
    QLabel* m_productId;
    QLabel* m_servicePack;
    QLabel* m_tamano;
    QLabel* m_bits;
    QLabel* m_equipo;
    QLabel* m_grupoTrabajo;
    QLabel* m_ipLocal;
    QLabel* m_usuario;
    QLabel* m_ipPublica;
};

} // namespace

void AbrirSystemInfo()
{
    auto* f = new TFrmSystemInfo;
    f->llenar();
    f->exec();
    delete f;
}
