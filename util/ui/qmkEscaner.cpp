#include "qmkEscaner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

constexpr int kBloque = 64 * 1024;

QString textoEstado(SANE_Status s)
{
    return QString::fromLocal8Bit(sane_strstatus(s));
}

SANE_Handle h(void* p)
{
    return static_cast<SANE_Handle>(p);
}

int buscarOpcion(SANE_Handle handle, const char* nombre, const SANE_Option_Descriptor** descriptor)
{
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, nombre) == 0 && SANE_OPTION_IS_ACTIVE(d->cap)
            && SANE_OPTION_IS_SETTABLE(d->cap)) {
            *descriptor = d;
            return i;
        }
    }
}

bool admiteTexto(const SANE_Option_Descriptor* d, const char* valor)
{
    if (d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return true;
    for (int i = 0; d->constraint.string_list[i]; ++i)
        if (std::strcmp(d->constraint.string_list[i], valor) == 0)
            return true;
    return false;
}

// Sets a whole-number option (integer or fixed point); the device may round it to what it can do.
void fijarNumero(SANE_Handle handle, const char* nombre, int valor)
{
    const SANE_Option_Descriptor* d = nullptr;
    const int i = buscarOpcion(handle, nombre, &d);
    if (i < 0 || d->size != int(sizeof(SANE_Word)))
        return;
    SANE_Word w = 0;
    if (d->type == SANE_TYPE_FIXED)
        w = SANE_FIX(valor);
    else if (d->type == SANE_TYPE_INT)
        w = valor;
    else
        return;
    SANE_Int info = 0;
    sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &w, &info);
}

bool fijarTexto(SANE_Handle handle, const char* nombre, const char* valor)
{
    const SANE_Option_Descriptor* d = nullptr;
    const int i = buscarOpcion(handle, nombre, &d);
    if (i < 0 || d->type != SANE_TYPE_STRING || !admiteTexto(d, valor))
        return false;
    QByteArray v(qMax<int>(d->size, int(std::strlen(valor)) + 1), '\0');
    std::memcpy(v.data(), valor, std::strlen(valor));
    SANE_Int info = 0;
    return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, v.data(), &info) == SANE_STATUS_GOOD;
}

// The sample of a channel as 8 bits.
inline uchar muestra(const uchar* linea, int indice, int profundidad)
{
    switch (profundidad) {
    case 1:
        // In SANE a set bit is black.
        return (linea[indice / 8] & (0x80 >> (indice % 8))) ? 0 : 255;
    case 16: {
        quint16 v;
        std::memcpy(&v, linea + indice * 2, 2);
        return uchar(v >> 8);
    }
    default:
        return linea[indice];
    }
}

} // namespace

TEscaner::TEscaner() = default;

TEscaner::~TEscaner()
{
    cerrar();
}

QList<TDispositivoEscaner> TEscaner::Dispositivos()
{
    QList<TDispositivoEscaner> lista;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return lista;
    const SANE_Device** dispositivos = nullptr;
    if (sane_get_devices(&dispositivos, SANE_TRUE) == SANE_STATUS_GOOD && dispositivos)
        for (int i = 0; dispositivos[i]; ++i)
            lista.append({ QString::fromLocal8Bit(dispositivos[i]->name),
                QString::fromLocal8Bit(dispositivos[i]->model) });
    sane_exit();
    return lista;
}

bool TEscaner::Iniciar(const QString& dispositivo, TModoEscaneo modo, int dpi)
{
    cerrar();
    m_error.clear();
    m_terminado = false;
    m_imagen = QImage();
    m_parcial = QImage();
    SANE_Int version = 0;
    SANE_Status s = sane_init(&version, nullptr);
    if (s != SANE_STATUS_GOOD) {
        m_error = textoEstado(s);
        return false;
    }
    m_cargada = true;
    SANE_Handle handle = nullptr;
    s = sane_open(dispositivo.toLocal8Bit().constData(), &handle);
    if (s != SANE_STATUS_GOOD) {
        m_error = textoEstado(s);
        cerrar();
        return false;
    }
    m_handle = handle;
    switch (modo) {
    case TModoEscaneo::Color:
        fijarTexto(handle, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_COLOR);
        break;
    case TModoEscaneo::Grises:
        fijarTexto(handle, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
        break;
    case TModoEscaneo::BlancoYNegro:
        // Devices without a line-art mode give black and white as grey of one bit.
        if (!fijarTexto(handle, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_LINEART)) {
            fijarTexto(handle, SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
            fijarNumero(handle, SANE_NAME_BIT_DEPTH, 1);
        }
        break;
    }
    fijarNumero(handle, SANE_NAME_SCAN_RESOLUTION, dpi);
    return iniciarCuadro();
}

bool TEscaner::iniciarCuadro()
{
    const SANE_Status s = sane_start(h(m_handle));
    SANE_Parameters p;
    if (s != SANE_STATUS_GOOD || sane_get_parameters(h(m_handle), &p) != SANE_STATUS_GOOD) {
        m_error = textoEstado(s);
        cerrar();
        return false;
    }
    m_formato = p.format;
    m_profundidad = p.depth;
    m_bytesPorLinea = p.bytes_per_line;
    m_pixelesPorLinea = p.pixels_per_line;
    m_lineas = p.lines;
    m_ultimoCuadro = p.last_frame;
    m_datos.clear();
    if (m_lineas > 0 && m_bytesPorLinea > 0)
        m_datos.reserve(qsizetype(m_lineas) * m_bytesPorLinea);
    return true;
}

bool TEscaner::LeerBloque()
{
    if (!m_handle)
        return false;
    QByteArray bloque(kBloque, Qt::Uninitialized);
    SANE_Int leidos = 0;
    const SANE_Status s = sane_read(h(m_handle), reinterpret_cast<SANE_Byte*>(bloque.data()), kBloque, &leidos);
    if (s == SANE_STATUS_GOOD) {
        m_datos.append(bloque.constData(), leidos);
        return true;
    }
    if (s != SANE_STATUS_EOF) {
        m_error = textoEstado(s);
        cerrar();
        return false;
    }
    terminarCuadro();
    if (!m_ultimoCuadro)
        return iniciarCuadro();
    m_imagen = m_parcial;
    m_terminado = true;
    cerrar();
    return false;
}

// Turns the frame just read into pixels of the page.
void TEscaner::terminarCuadro()
{
    if (m_bytesPorLinea <= 0 || m_pixelesPorLinea <= 0)
        return;
    // Hand-held devices do not know the page's length beforehand.
    const int lineas = int(m_datos.size() / m_bytesPorLinea);
    if (m_parcial.isNull() || m_parcial.width() != m_pixelesPorLinea || m_parcial.height() != lineas) {
        m_parcial = QImage(m_pixelesPorLinea, lineas, QImage::Format_RGB888);
        m_parcial.fill(Qt::white);
    }
    const auto* datos = reinterpret_cast<const uchar*>(m_datos.constData());
    for (int y = 0; y < lineas; ++y) {
        const uchar* linea = datos + qsizetype(y) * m_bytesPorLinea;
        uchar* destino = m_parcial.scanLine(y);
        for (int x = 0; x < m_pixelesPorLinea; ++x) {
            uchar* px = destino + x * 3;
            switch (m_formato) {
            case SANE_FRAME_GRAY:
                px[0] = px[1] = px[2] = muestra(linea, x, m_profundidad);
                break;
            case SANE_FRAME_RGB:
                for (int c = 0; c < 3; ++c)
                    px[c] = muestra(linea, x * 3 + c, m_profundidad);
                break;
            case SANE_FRAME_RED:
            case SANE_FRAME_GREEN:
            case SANE_FRAME_BLUE:
                px[m_formato - SANE_FRAME_RED] = muestra(linea, x, m_profundidad);
                break;
            default:
                break;
            }
        }
    }
    m_datos.clear();
}

void TEscaner::Cancelar()
{
    cerrar();
}

void TEscaner::cerrar()
{
    if (m_handle) {
        sane_cancel(h(m_handle));
        sane_close(h(m_handle));
        m_handle = nullptr;
    }
    if (m_cargada) {
        sane_exit();
        m_cargada = false;
    }
}
