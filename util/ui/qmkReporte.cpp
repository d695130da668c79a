#include "qmkReporte.h"

#include "qmkNumero.h"
#include "qmkReportePdf.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextLayout>
#include <cmath>

// ---- Rows ---------------------------------------------------------------------------------------

namespace {

class FuenteQuery : public TFuenteReporte {
public:
    explicit FuenteQuery(QSqlQuery& query)
        : m_query(query)
    {
        if (!m_query.isForwardOnly() && m_query.at() != QSql::BeforeFirstRow) {
            m_query.first();
            m_query.previous();
        }
        const QSqlRecord registro = m_query.record();
        for (int i = 0; i < registro.count(); ++i)
            m_columnas << registro.fieldName(i);
    }
    QStringList Columnas() const override { return m_columnas; }
    bool Siguiente() override { return m_query.next(); }
    QVariant Valor(int columna) const override { return m_query.value(columna); }
    bool Releible() const override { return m_query.isActive() && m_query.isSelect(); }
    bool Reiniciar() override
    {
        if (!Releible())
            return false;
        if (!m_query.isForwardOnly()) {
            m_query.seek(QSql::BeforeFirstRow);
            return true;
        }
        // A query read forward only cannot go back: it runs again, with the values bound to it.
        return m_query.boundValues().isEmpty() ? m_query.exec(m_query.lastQuery()) : m_query.exec();
    }

private:
    QSqlQuery& m_query;
    QStringList m_columnas;
};

class FuenteModelo : public TFuenteReporte {
public:
    explicit FuenteModelo(const QAbstractItemModel& modelo)
        : m_modelo(modelo)
    {
        for (int c = 0; c < m_modelo.columnCount(); ++c)
            m_columnas << m_modelo.headerData(c, Qt::Horizontal).toString();
    }
    QStringList Columnas() const override { return m_columnas; }
    bool Siguiente() override { return ++m_fila < m_modelo.rowCount(); }
    QVariant Valor(int columna) const override
    {
        return m_modelo.data(m_modelo.index(m_fila, columna), Qt::EditRole);
    }
    bool Releible() const override { return true; }
    bool Reiniciar() override
    {
        m_fila = -1;
        return true;
    }

private:
    const QAbstractItemModel& m_modelo;
    QStringList m_columnas;
    int m_fila = -1;
};

class FuenteFilas : public TFuenteReporte {
public:
    FuenteFilas(const QStringList& columnas, std::function<bool(QVariantList&)> siguiente)
        : m_columnas(columnas)
        , m_siguiente(std::move(siguiente))
    {
    }
    QStringList Columnas() const override { return m_columnas; }
    bool Siguiente() override
    {
        m_valores.clear();
        return m_siguiente && m_siguiente(m_valores);
    }
    QVariant Valor(int columna) const override { return m_valores.value(columna); }

private:
    QStringList m_columnas;
    std::function<bool(QVariantList&)> m_siguiente;
    QVariantList m_valores;
};

} // namespace

std::unique_ptr<TFuenteReporte> FuenteDeQuery(QSqlQuery& query)
{
    return std::make_unique<FuenteQuery>(query);
}

std::unique_ptr<TFuenteReporte> FuenteDeModelo(const QAbstractItemModel& modelo)
{
    return std::make_unique<FuenteModelo>(modelo);
}

std::unique_ptr<TFuenteReporte> FuenteDeFilas(
    const QStringList& columnas, std::function<bool(QVariantList&)> siguiente)
{
    return std::make_unique<FuenteFilas>(columnas, std::move(siguiente));
}

TFilaReporte::TFilaReporte(std::shared_ptr<const QHash<QString, int>> indices, QVariantList valores)
    : m_indices(std::move(indices))
    , m_valores(std::move(valores))
{
}

int TFilaReporte::Indice(const QString& columna) const
{
    if (!m_indices)
        return -1;
    // The names as the source spells them are keys too, so the usual spelling is found without
    // lowering it first.
    const auto tal = m_indices->constFind(columna);
    return tal != m_indices->cend() ? *tal : m_indices->value(columna.toLower(), -1);
}

QVariant TFilaReporte::Valor(const QString& columna) const
{
    return m_valores.value(Indice(columna));
}

// ---- Declaration --------------------------------------------------------------------------------

TElementoBanda& TElementoBanda::Nombre(const QString& n)
{
    nombre = n;
    return *this;
}

TElementoBanda& TElementoBanda::Fuente(const QFont& f)
{
    fuente = f;
    return *this;
}

TElementoBanda& TElementoBanda::Negrita(bool si)
{
    negrita = si;
    return *this;
}

TElementoBanda& TElementoBanda::Alinear(Qt::Alignment a)
{
    alineacion = a;
    return *this;
}

TElementoBanda& TElementoBanda::Formato(TFormatoCampo f, const QString& mascaraFecha)
{
    formato = f;
    mascara = mascaraFecha;
    return *this;
}

TElementoBanda& TElementoBanda::Ambito(TAmbitoTotal a, int nivel)
{
    ambito = a;
    nivelGrupo = nivel;
    return *this;
}

TElementoBanda& TElementoBanda::Multilinea(bool si)
{
    multilinea = si;
    return *this;
}

TElementoBanda& TElementoBanda::Visible(std::function<bool(const TFilaReporte&)> condicion)
{
    visible = std::move(condicion);
    return *this;
}

TElementoBanda Etiqueta(const QRectF& rect, const QString& texto, Qt::Alignment alineacion)
{
    TElementoBanda e;
    e.rect = rect;
    e.texto = texto;
    e.alineacion = alineacion;
    return e;
}

TElementoBanda Campo(
    const QRectF& rect, const QString& columna, TFormatoCampo formato, Qt::Alignment alineacion)
{
    TElementoBanda e = Etiqueta(rect, {}, alineacion);
    e.columna = columna;
    e.formato = formato;
    return e;
}

TElementoBanda CampoCalculado(const QRectF& rect, std::function<QVariant(const TFilaReporte&)> expresion,
    TFormatoCampo formato, Qt::Alignment alineacion)
{
    TElementoBanda e = Etiqueta(rect, {}, alineacion);
    e.expresion = std::move(expresion);
    e.formato = formato;
    return e;
}

TElementoBanda Total(const QRectF& rect, TTotal total, const QString& columna, TAmbitoTotal ambito)
{
    TElementoBanda e = Etiqueta(rect, {}, Qt::AlignRight | Qt::AlignVCenter);
    e.total = total;
    e.columna = columna;
    e.ambito = ambito;
    return e;
}

TElementoBanda DatoSistema(
    const QRectF& rect, TDatoSistema dato, const QString& prefijo, Qt::Alignment alineacion)
{
    TElementoBanda e = Etiqueta(rect, prefijo, alineacion);
    e.sistema = dato;
    return e;
}

TElementoBanda Linea(qreal x, qreal y, qreal ancho, qreal grosor)
{
    TElementoBanda e;
    e.tipo = TTipoElemento::Linea;
    e.rect = QRectF(x, y, ancho, 0);
    e.grosor = grosor;
    return e;
}

TElementoBanda Rectangulo(const QRectF& rect, const QColor& relleno, qreal grosor)
{
    TElementoBanda e;
    e.tipo = TTipoElemento::Rectangulo;
    e.rect = rect;
    e.relleno = relleno;
    e.grosor = grosor;
    return e;
}

TElementoBanda Imagen(const QRectF& rect, const QImage& imagen, bool estirar)
{
    TElementoBanda e;
    e.tipo = TTipoElemento::Imagen;
    e.rect = rect;
    e.imagen = imagen;
    e.estirar = estirar;
    return e;
}

qreal TBandaReporte::AltoEfectivo() const
{
    qreal h = alto;
    for (const TElementoBanda& e : elementos)
        h = qMax(h, e.rect.bottom());
    return h;
}

TBandaReporte& TBandaReporte::Agregar(const TElementoBanda& elemento)
{
    elementos.append(elemento);
    return *this;
}

// Both round through the money text's rounding (RedondearStr), never the binary value, so a
// report prints the cent the grid shows (1.005 is 1.01 on both).
QString ImporteDosDecimales(double valor)
{
    return FormatFloat(QStringLiteral("0.00"), valor, QLocale::c());
}

QString TextoImporteReporte(double valor)
{
    return TextoImporte(valor);
}

QString ImporteConSeparadores(double valor)
{
    static const QLocale argentina(QLocale::Spanish, QLocale::Argentina);
    return TextoImporte(valor, argentina);
}

QList<TElementoBanda*> TReporte::ElementosDeTexto()
{
    QList<TBandaReporte*> bandas { &bandaTitulo, &encabezadoPagina, &encabezadoColumnas, &transporte,
        &detalle, &resumen, &totalesPagina, &piePagina };
    for (TGrupoReporte& g : grupos) {
        bandas << &g.encabezado << &g.pie;
    }
    QList<TElementoBanda*> textos;
    for (TBandaReporte* b : bandas) {
        for (TElementoBanda& e : b->elementos) {
            if (e.tipo == TTipoElemento::Texto)
                textos << &e;
        }
    }
    return textos;
}

QList<qreal> AgregarColumnas(
    TReporte& reporte, const QList<TColumnaReporte>& columnas, const QFont& fuenteTitulos, qreal altoFila)
{
    // A row is never lower than a line of the report's font.
    altoFila = qMax(altoFila, std::ceil(AltoLineaReporte(reporte.fuente)));
    const qreal altoTitulos = qMax<qreal>(altoFila, std::ceil(AltoLineaReporte(fuenteTitulos)) + 4);
    reporte.encabezadoColumnas.Agregar(Rectangulo(QRectF(0, 0, 0, altoTitulos), QColor(0xD4, 0xD0, 0xC8), 0)
                                           .Nombre(QStringLiteral("FondoTitulos")));
    QList<qreal> xs;
    qreal x = 2;
    for (const TColumnaReporte& c : columnas) {
        xs << x;
        const Qt::Alignment horizontal = c.alineacion & Qt::AlignHorizontal_Mask;
        reporte.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, 0, c.ancho, altoTitulos), c.titulo,
            (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter)
                                               .Fuente(fuenteTitulos)
                                               .Nombre(QStringLiteral("Titulo") + c.columna));
        reporte.detalle.Agregar(
            Campo(QRectF(x, 0, c.ancho, altoFila), c.columna, c.formato, c.alineacion).Nombre(c.columna));
        x += c.ancho + 2;
    }
    reporte.detalle.alto = qMax(reporte.detalle.alto, altoFila);
    return xs;
}

void AgregarTotales(TBandaReporte& banda, const QList<TColumnaReporte>& columnas, const QList<qreal>& xs,
    const QString& prefijo, const QString& leyenda, TAmbitoTotal ambito, qreal alto)
{
    banda.alto = qMax(banda.alto, alto);
    qreal primerTotal = -1;
    for (int i = 0; i < columnas.size() && i < xs.size(); ++i) {
        const TColumnaReporte& c = columnas[i];
        if (!c.totaliza)
            continue;
        if (primerTotal < 0)
            primerTotal = xs[i];
        TElementoBanda t = Total(QRectF(xs[i], 0, c.ancho, alto), TTotal::Suma, c.columna, ambito);
        t.formato = c.formato == TFormatoCampo::Entero ? TFormatoCampo::Entero : TFormatoCampo::Importe;
        banda.Agregar(t.Nombre(prefijo + c.columna));
    }
    if (!leyenda.isEmpty()) {
        const qreal ancho = primerTotal > 2 ? primerTotal - 4 : 200;
        banda.Agregar(
            Etiqueta(QRectF(2, 0, ancho, alto), leyenda).Nombre(prefijo + QStringLiteral("Leyenda")));
    }
}

// ---- Measures -----------------------------------------------------------------------------------

namespace {

// Text is measured at a fine resolution and brought back to report units, so that what the layout
// expects matches what a 600 or 1200 dpi device draws.
constexpr qreal kDpiMedida = 1200;

class Medidor {
public:
    Medidor()
        : m_lienzo(1, 1, QImage::Format_ARGB32_Premultiplied)
    {
        const int puntosPorMetro = qRound(kDpiMedida / 0.0254);
        m_lienzo.setDotsPerMeterX(puntosPorMetro);
        m_lienzo.setDotsPerMeterY(puntosPorMetro);
    }
    const QFontMetricsF& Metricas(const QFont& fuente)
    {
        const QString clave = fuente.key();
        auto it = m_cache.find(clave);
        if (it == m_cache.end())
            it = m_cache.insert(clave, QFontMetricsF(fuente, &m_lienzo));
        return *it;
    }
    static constexpr qreal Factor() { return kUnidadesPorPulgada / kDpiMedida; }

    // Where word wrapping breaks the text in a width of report units: the start of every line.
    QList<qsizetype> InicioDeLineas(const QFont& fuente, qreal ancho, const QString& texto)
    {
        QString conSaltos = texto;
        conSaltos.replace(u'\n', QChar::LineSeparator);
        QTextLayout disposicion(conSaltos, fuente, &m_lienzo);
        QTextOption opcion;
        opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        disposicion.setTextOption(opcion);
        QList<qsizetype> inicios;
        disposicion.beginLayout();
        for (QTextLine l = disposicion.createLine(); l.isValid(); l = disposicion.createLine()) {
            l.setLineWidth(ancho / Factor());
            inicios << l.textStart();
        }
        disposicion.endLayout();
        return inicios;
    }

private:
    QImage m_lienzo;
    QHash<QString, QFontMetricsF> m_cache;
};

Medidor& MedidorComun()
{
    static Medidor medidor;
    return medidor;
}

} // namespace

qreal AnchoTextoReporte(const QFont& fuente, const QString& texto)
{
    return MedidorComun().Metricas(fuente).horizontalAdvance(texto) * Medidor::Factor();
}

qreal AltoLineaReporte(const QFont& fuente)
{
    return MedidorComun().Metricas(fuente).height() * Medidor::Factor();
}

qreal AscensoReporte(const QFont& fuente)
{
    return MedidorComun().Metricas(fuente).ascent() * Medidor::Factor();
}

qreal AnchoCaracterReporte(const QFont& fuente, QChar caracter)
{
    return MedidorComun().Metricas(fuente).horizontalAdvance(caracter) * Medidor::Factor();
}

QList<qsizetype> InicioLineasReporte(const QFont& fuente, qreal ancho, const QString& texto)
{
    return MedidorComun().InicioDeLineas(fuente, ancho, texto);
}

// ---- Layout -------------------------------------------------------------------------------------

namespace {

constexpr qreal kMmPorPulgada = 25.4;

QString TextoSistemaFecha(const TReporte& r, TDatoSistema dato)
{
    return dato == TDatoSistema::FechaImpresion
        ? r.fechaImpresion.toString(QStringLiteral("dd/MM/yyyy"))
        : r.fechaImpresion.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// dd/MM/yyyy and dd/MM/yy, the masks nearly every report uses, written digit by digit: the general
// date formatting reads its mask again for every value. Any other mask or year goes through it.
QString TextoFecha(const QDate& fecha, const QString& mascara)
{
    const bool largo = mascara.isEmpty() || mascara == u"dd/MM/yyyy";
    if ((largo || mascara == u"dd/MM/yy") && fecha.isValid()) {
        int anio = 0;
        int mes = 0;
        int dia = 0;
        fecha.getDate(&anio, &mes, &dia);
        if (anio >= 1000 && anio <= 9999) {
            const auto cifra = [](int n) { return QChar(char16_t(u'0' + n)); };
            QChar t[10] = { cifra(dia / 10), cifra(dia % 10), u'/', cifra(mes / 10), cifra(mes % 10), u'/' };
            int n = 6;
            if (largo) {
                t[n++] = cifra(anio / 1000);
                t[n++] = cifra(anio / 100 % 10);
            }
            t[n++] = cifra(anio / 10 % 10);
            t[n++] = cifra(anio % 10);
            return QString(t, n);
        }
    }
    return fecha.toString(mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mascara);
}

class Compositor {
public:
    Compositor(const TReporte& r, TFuenteReporte& f)
        : m_r(r)
        , m_fuente(f)
    {
        QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        if (r.orientacion == QPageLayout::Landscape)
            mm.transpose();
        const qreal k = kUnidadesPorPulgada / kMmPorPulgada;
        m_res.titulo = r.titulo;
        m_res.impresora = r.impresora;
        m_res.orientacion = r.orientacion;
        m_res.tamanio = mm * k;
        m_izquierda = r.margenesMm.left() * k;
        m_ancho = m_res.tamanio.width() - (r.margenesMm.left() + r.margenesMm.right()) * k;
        m_arriba = r.margenesMm.top() * k;
        m_abajo = m_res.tamanio.height() - r.margenesMm.bottom() * k;
        m_altoPie = AltoPie();
        m_limite = m_abajo - m_altoPie;

        // Keyed by the lowered name (the first column of a name wins) and by the name as spelled,
        // which stands for the same column as its lowered form.
        auto indices = std::make_shared<QHash<QString, int>>();
        const QStringList columnas = m_fuente.Columnas();
        for (int i = 0; i < columnas.size(); ++i) {
            if (!indices->contains(columnas[i].toLower()))
                indices->insert(columnas[i].toLower(), i);
        }
        for (const QString& c : columnas)
            indices->insert(c, indices->value(c.toLower()));
        m_indices = indices;
        m_nColumnas = int(columnas.size());
        RegistrarTotales();
    }

    TReporteCompuesto Componer()
    {
        const int niveles = int(m_r.grupos.size());
        m_grupo.assign(niveles, QVector<double>(m_nTotales, 0));
        m_pagina = QVector<double>(m_nTotales, 0);
        m_reporte = QVector<double>(m_nTotales, 0);
        m_transporte = m_reporte;
        QVariantList claves;
        bool hayFila = false;

        AbrirPagina();
        while (!m_detenido && LeerFila()) {
            QVariantList nuevas;
            for (const TGrupoReporte& g : m_r.grupos)
                nuevas << (g.expresion ? g.expresion(m_fila) : m_fila.Valor(g.columna));
            int cambio = niveles;
            if (!hayFila) {
                cambio = 0;
            } else {
                for (int i = 0; i < niveles; ++i) {
                    if (nuevas[i] != claves[i]) {
                        cambio = i;
                        break;
                    }
                }
            }
            if (hayFila) {
                for (int i = niveles - 1; i >= cambio; --i)
                    CerrarGrupo(i);
            }
            const qreal altoDetalle = AltoBanda(m_r.detalle, m_fila);
            if (cambio < niveles) {
                // A group header is kept together with the group's first row.
                qreal alto = altoDetalle;
                for (int i = cambio; i < niveles; ++i)
                    alto += AltoBanda(m_r.grupos[i].encabezado, m_fila);
                Asegurar(alto);
                for (int i = cambio; i < niveles; ++i) {
                    m_grupo[i].fill(0);
                    Colocar(m_r.grupos[i].encabezado, TTipoBanda::EncabezadoGrupo, i, m_fila);
                }
            }
            Asegurar(altoDetalle);
            Acumular();
            ++m_res.paginas.last().filasDetalle;
            Colocar(m_r.detalle, TTipoBanda::Detalle, -1, m_fila, altoDetalle);
            claves = nuevas;
            hayFila = true;
            m_anterior = m_fila;
        }
        if (hayFila) {
            for (int i = niveles - 1; i >= 0; --i)
                CerrarGrupo(i);
        }
        if (m_r.resumen.Activa())
            Colocar(m_r.resumen, TTipoBanda::Resumen, -1, m_anterior);
        CerrarPagina(true);
        ResolverTotalPaginas();
        if (m_entregar)
            EntregarPagina();
        return std::move(m_res);
    }

    // Hands every page to `entregar` as soon as it is finished instead of keeping it; the page's
    // memory then serves the next one. A report that prints the page count needs every page before
    // it can finish the first: false without laying anything out. False too when `entregar` does.
    bool ComponerPorPaginas(std::function<bool(const TPaginaReporte&)> entregar)
    {
        if (PideTotalPaginas())
            return false;
        m_entregar = std::move(entregar);
        Componer();
        return !m_detenido;
    }

    // The paper and the title, without pages.
    TReporteCompuesto Disenio() const
    {
        TReporteCompuesto d = m_res; // the pages' list is shared, not copied
        d.paginas.clear();
        return d;
    }

private:
    bool PideTotalPaginas() const
    {
        bool pide = false;
        CadaBanda([&pide](const TBandaReporte& b) {
            for (const TElementoBanda& e : b.elementos)
                pide = pide || e.sistema == TDatoSistema::TotalPaginas || e.sistema == TDatoSistema::PaginaDeTotal;
        });
        return pide;
    }

    void EntregarPagina()
    {
        TPaginaReporte& p = m_res.paginas.last();
        if (!m_detenido && !m_entregar(p))
            m_detenido = true;
        p.elementos.clear(); // keeps its room
        p.filasDetalle = 0;
    }

    struct Pendiente {
        int pagina;
        int elemento;
        QString prefijo;
        TDatoSistema dato;
    };

    qreal AltoPie() const
    {
        qreal h = 0;
        if (m_r.totalesPagina.Activa())
            h += m_r.totalesPagina.AltoEfectivo();
        if (m_r.piePagina.Activa())
            h += m_r.piePagina.AltoEfectivo();
        return h;
    }

    void RegistrarTotales()
    {
        auto registrar = [this](const TBandaReporte& b) {
            for (const TElementoBanda& e : b.elementos) {
                if (e.total != TTotal::Ninguno && e.sistema == TDatoSistema::Ninguno)
                    m_slot.insert(&e, m_nTotales++);
            }
        };
        CadaBanda(registrar);
        m_valorSlot.resize(m_nTotales);
        for (auto it = m_slot.cbegin(); it != m_slot.cend(); ++it)
            m_valorSlot[it.value()] = it.key();
        m_columnaSlot.resize(m_nTotales);
        for (int s = 0; s < m_nTotales; ++s)
            m_columnaSlot[s] = IndiceColumna(m_valorSlot[s]->columna);
        CadaBanda([this](const TBandaReporte& b) { Preparar(b); });
    }

    // Calls f with every band of the report.
    template <typename F> void CadaBanda(F f) const
    {
        for (const TBandaReporte* b : { &m_r.bandaTitulo, &m_r.encabezadoPagina, &m_r.encabezadoColumnas,
                 &m_r.transporte, &m_r.detalle, &m_r.resumen, &m_r.totalesPagina, &m_r.piePagina })
            f(*b);
        for (const TGrupoReporte& g : m_r.grupos) {
            f(g.encabezado);
            f(g.pie);
        }
    }

    // The position of a column in the row, found as TFilaReporte finds it; -1 when the source has
    // no such column.
    int IndiceColumna(const QString& columna) const
    {
        if (columna.isEmpty())
            return -1;
        const auto tal = m_indices->constFind(columna);
        return tal != m_indices->cend() ? *tal : m_indices->value(columna.toLower(), -1);
    }

    // What an element keeps from row to row, resolved once per report rather than once per row:
    // the placed element's fixed fields (its font with the bold applied), the column it reads and
    // the slot of its total.
    struct Preparado {
        TElementoPagina plantilla;
        int columna = -1;
        int slot = -1;
    };
    struct BandaPreparada {
        QList<Preparado> elementos;
        qreal altoEfectivo = 0;
        bool multilinea = false;
    };

    void Preparar(const TBandaReporte& b)
    {
        BandaPreparada& bp = m_bandas[&b];
        bp.altoEfectivo = b.AltoEfectivo();
        bp.elementos.reserve(b.elementos.size());
        for (const TElementoBanda& e : b.elementos) {
            Preparado pr;
            TElementoPagina& t = pr.plantilla;
            t.tipo = e.tipo;
            t.nombre = e.nombre;
            TFormaElemento& forma = *t.forma;
            forma.color = e.color;
            forma.relleno = e.relleno;
            forma.grosor = e.grosor;
            forma.alineacion = e.alineacion;
            if (!(forma.alineacion & Qt::AlignVertical_Mask))
                forma.alineacion |= Qt::AlignVCenter;
            forma.imagen = e.imagen;
            forma.estirar = e.estirar;
            if (e.tipo == TTipoElemento::Texto) {
                forma.fuente = FuenteDe(e);
                forma.multilinea = e.multilinea;
                bp.multilinea = bp.multilinea || e.multilinea;
            }
            pr.columna = IndiceColumna(e.columna);
            pr.slot = m_slot.value(&e, -1);
            bp.elementos.append(std::move(pr));
        }
    }

    const BandaPreparada& Preparada(const TBandaReporte& b) const { return *m_bandas.constFind(&b); }

    bool LeerFila()
    {
        if (!m_fuente.Siguiente())
            return false;
        QVariantList valores;
        valores.reserve(m_nColumnas);
        for (int i = 0; i < m_nColumnas; ++i)
            valores << m_fuente.Valor(i);
        m_fila = TFilaReporte(m_indices, std::move(valores));
        return true;
    }

    void Acumular()
    {
        for (int s = 0; s < m_nTotales; ++s) {
            const TElementoBanda* e = m_valorSlot[s];
            double v = 1;
            if (e->total == TTotal::Suma)
                v = (e->expresion ? e->expresion(m_fila) : m_fila.Valor(m_columnaSlot[s])).toDouble();
            for (QVector<double>& g : m_grupo)
                g[s] += v;
            m_pagina[s] += v;
            m_reporte[s] += v;
        }
    }

    double ValorTotal(const TElementoBanda& e, int s, TTipoBanda banda, int nivel) const
    {
        if (s < 0)
            return 0;
        TAmbitoTotal ambito = e.ambito;
        if (ambito == TAmbitoTotal::Banda) {
            switch (banda) {
            case TTipoBanda::EncabezadoGrupo:
            case TTipoBanda::PieGrupo:
                ambito = TAmbitoTotal::Grupo;
                break;
            case TTipoBanda::TotalesPagina:
            case TTipoBanda::PiePagina:
                ambito = TAmbitoTotal::Pagina;
                break;
            case TTipoBanda::Transporte:
                ambito = TAmbitoTotal::Transporte;
                break;
            default:
                ambito = TAmbitoTotal::Reporte;
            }
        }
        switch (ambito) {
        case TAmbitoTotal::Grupo: {
            const int n = e.nivelGrupo >= 0 ? e.nivelGrupo : nivel;
            return n >= 0 && n < int(m_grupo.size()) ? m_grupo[n][s] : 0;
        }
        case TAmbitoTotal::Pagina:
            return m_pagina[s];
        case TAmbitoTotal::Transporte:
            return m_transporte[s];
        default:
            return m_reporte[s];
        }
    }

    QString Formatear(const TElementoBanda& e, const QVariant& v, bool esTotal) const
    {
        if (e.formatear)
            return e.formatear(v);
        if (v.isNull() || !v.isValid())
            return {};
        TFormatoCampo f = e.formato;
        if (f == TFormatoCampo::Automatico) {
            if (esTotal)
                f = e.total == TTotal::Cuenta ? TFormatoCampo::Entero : TFormatoCampo::Importe;
            else if (v.typeId() == QMetaType::QDate)
                f = TFormatoCampo::Fecha;
            else if (v.typeId() == QMetaType::QDateTime)
                f = TFormatoCampo::FechaHora;
            else
                f = TFormatoCampo::Texto;
        }
        switch (f) {
        case TFormatoCampo::Importe:
            return m_r.formatoImporte ? m_r.formatoImporte(v.toDouble()) : TextoImporte(v.toDouble());
        case TFormatoCampo::Entero:
            return QString::number(std::llround(v.toDouble()));
        case TFormatoCampo::Fecha:
            return TextoFecha(v.toDate(), e.mascara);
        case TFormatoCampo::FechaHora:
            return v.toDateTime().toString(
                e.mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm") : e.mascara);
        default:
            return v.toString();
        }
    }

    QString Texto(const TElementoBanda& e, const Preparado& pr, TTipoBanda banda, int nivel,
        const TFilaReporte& fila) const
    {
        // Most texts have no prefix: the value's own string is kept, not copied into a new one.
        const auto prefijado = [&e](QString valor) { return e.texto.isEmpty() ? valor : e.texto + valor; };
        switch (e.sistema) {
        case TDatoSistema::Ninguno:
            break;
        case TDatoSistema::NroPagina:
            return e.texto + QString::number(m_nroPagina);
        case TDatoSistema::TotalPaginas:
        case TDatoSistema::PaginaDeTotal:
            return e.texto; // completed once the page count is known
        default:
            return e.texto + TextoSistemaFecha(m_r, e.sistema);
        }
        if (e.total != TTotal::Ninguno)
            return prefijado(Formatear(e, ValorTotal(e, pr.slot, banda, nivel), true));
        if (e.expresion)
            return prefijado(Formatear(e, e.expresion(fila), false));
        if (!e.columna.isEmpty())
            return prefijado(Formatear(e, fila.Valor(pr.columna), false));
        return e.texto;
    }

    QFont FuenteDe(const TElementoBanda& e) const
    {
        QFont f = e.fuente ? *e.fuente : m_r.fuente;
        if (e.negrita)
            f.setBold(true);
        return f;
    }

    qreal AnchoDe(const TElementoBanda& e) const
    {
        return e.rect.width() > 0 ? e.rect.width() : qMax<qreal>(0, m_ancho - e.rect.x());
    }

    qreal AltoBanda(const TBandaReporte& b, const TFilaReporte& fila) const
    {
        const BandaPreparada& bp = Preparada(b);
        qreal h = bp.altoEfectivo;
        if (!bp.multilinea)
            return h;
        for (qsizetype i = 0; i < b.elementos.size(); ++i) {
            const TElementoBanda& e = b.elementos[i];
            if (e.tipo != TTipoElemento::Texto || !e.multilinea)
                continue;
            const QString texto = Texto(e, bp.elementos[i], TTipoBanda::Detalle, -1, fila);
            // Each line beyond the first adds one line height to the declared height, so a short text
            // keeps the row as declared.
            const QFontMetricsF& m = MedidorComun().Metricas(bp.elementos[i].plantilla.forma->fuente);
            const QRectF medida
                = m.boundingRect(QRectF(0, 0, AnchoDe(e) / Medidor::Factor(), 1e9), Qt::TextWordWrap, texto);
            const int lineas = qMax(1, qRound(medida.height() / m.height()));
            h = qMax(h, e.rect.bottom() + (lineas - 1) * m.height() * Medidor::Factor());
        }
        return h;
    }

    void Asegurar(qreal alto)
    {
        // A band taller than an empty page is not moved on for ever: Colocar carries it over pages.
        if (m_y + alto > m_limite && !m_cuerpoVacio) {
            CerrarPagina(false);
            AbrirPagina();
        }
    }

    void Colocar(
        const TBandaReporte& b, TTipoBanda tipo, int nivel, const TFilaReporte& fila, qreal alto = -1)
    {
        if (!b.Activa())
            return;
        if (alto < 0)
            alto = AltoBanda(b, fila);
        if (tipo != TTipoBanda::Detalle && tipo != TTipoBanda::EncabezadoGrupo)
            Asegurar(alto);
        if (m_y + alto > m_limite + 0.01) {
            ColocarPartida(b, tipo, nivel, fila, alto);
            m_cuerpoVacio = false;
            return;
        }
        Emitir(b, tipo, nivel, fila, m_y, alto);
        m_y += alto;
        m_cuerpoVacio = false;
    }

    // An element ready to be placed, with the page-count datum it still waits for.
    struct Pieza {
        TElementoPagina e;
        TDatoSistema pendiente = TDatoSistema::Ninguno;
        QString prefijo;
    };

    // Fills p with the element as placed at y in a band of height `alto`, starting from its
    // prepared fields; `pendiente` and `prefijo` get the page-count datum the text still waits for.
    void Llenar(const TElementoBanda& e, const Preparado& pr, TElementoPagina& p, TDatoSistema& pendiente,
        QString& prefijo, TTipoBanda tipo, int nivel, const TFilaReporte& fila, qreal y, qreal alto,
        qreal crecimiento) const
    {
        p.banda = tipo;
        p.nivelGrupo = nivel;
        p.rect = QRectF(m_izquierda + e.rect.x(), y + e.rect.y(), AnchoDe(e), e.rect.height());
        if (e.tipo == TTipoElemento::Linea && e.rect.width() <= 0 && e.rect.height() > 0)
            p.rect.setWidth(0);
        if (e.tipo == TTipoElemento::Texto) {
            p.texto = Texto(e, pr, tipo, nivel, fila);
            if (e.multilinea && crecimiento > 0)
                p.rect.setHeight(qMax(e.rect.height(), alto - e.rect.y()));
            if (e.sistema == TDatoSistema::TotalPaginas || e.sistema == TDatoSistema::PaginaDeTotal) {
                pendiente = e.sistema;
                prefijo = e.texto;
            }
        }
    }

    QList<Pieza> Piezas(
        const TBandaReporte& b, TTipoBanda tipo, int nivel, const TFilaReporte& fila, qreal y, qreal alto) const
    {
        const BandaPreparada& bp = Preparada(b);
        QList<Pieza> piezas;
        const qreal crecimiento = alto - bp.altoEfectivo;
        for (qsizetype i = 0; i < b.elementos.size(); ++i) {
            const TElementoBanda& e = b.elementos[i];
            if (e.visible && !e.visible(fila))
                continue;
            const Preparado& pr = bp.elementos[i];
            Pieza pieza;
            pieza.e = pr.plantilla;
            Llenar(e, pr, pieza.e, pieza.pendiente, pieza.prefijo, tipo, nivel, fila, y, alto, crecimiento);
            piezas.append(std::move(pieza));
        }
        return piezas;
    }

    void Agregar(Pieza pieza)
    {
        TPaginaReporte& pagina = m_res.paginas.last();
        if (pieza.pendiente != TDatoSistema::Ninguno)
            m_pendientes.append(
                { int(m_res.paginas.size()) - 1, int(pagina.elementos.size()), pieza.prefijo, pieza.pendiente });
        pagina.elementos.append(std::move(pieza.e));
    }

    // A band that fits is placed straight on the page, each element built where it stays.
    void Emitir(
        const TBandaReporte& b, TTipoBanda tipo, int nivel, const TFilaReporte& fila, qreal y, qreal alto)
    {
        TPaginaReporte& pagina = m_res.paginas.last();
        const BandaPreparada& bp = Preparada(b);
        const qreal crecimiento = alto - bp.altoEfectivo;
        for (qsizetype i = 0; i < b.elementos.size(); ++i) {
            const TElementoBanda& e = b.elementos[i];
            if (e.visible && !e.visible(fila))
                continue;
            TDatoSistema pendiente = TDatoSistema::Ninguno;
            QString prefijo;
            // A copy of the prepared element shares its font, name and picture instead of building
            // them again for every row.
            const Preparado& pr = bp.elementos[i];
            Llenar(e, pr, pagina.elementos.emplace_back(pr.plantilla), pendiente, prefijo, tipo, nivel, fila,
                y, alto, crecimiento);
            if (pendiente != TDatoSistema::Ninguno)
                m_pendientes.append(
                    { int(m_res.paginas.size()) - 1, int(pagina.elementos.size()) - 1, prefijo, pendiente });
        }
    }

    // A band taller than the room of an empty page is carried over as many pages as it needs, each
    // page keeping its footer: a wrapped text goes on line by line, frames and vertical lines are
    // cut and go on, a picture or a single line of text that would straddle the edge moves to the
    // next page (and is cut only when it is taller than a page itself).
    void ColocarPartida(const TBandaReporte& b, TTipoBanda tipo, int nivel, const TFilaReporte& fila, qreal alto)
    {
        constexpr qreal kTolerancia = 0.01;
        QList<Pieza> resto = Piezas(b, tipo, nivel, fila, 0, alto);
        qreal desde = 0; // the band's height already placed on earlier pages
        for (;;) {
            const qreal espacio = m_limite - m_y;
            const qreal hasta = desde + espacio;
            auto colocar = [this, desde](Pieza p) {
                p.e.rect.translate(0, m_y - desde);
                Agregar(std::move(p));
            };
            if (espacio <= 1) {
                // The fixed bands leave no room at all: what is left is cut to this page.
                for (Pieza& p : resto) {
                    p.e.rect.setTop(qMax(p.e.rect.top(), desde));
                    p.e.rect.setBottom(qMax(p.e.rect.top(), qMin(p.e.rect.bottom(), hasta)));
                    colocar(std::move(p));
                }
                m_y = m_limite;
                return;
            }
            QList<Pieza> siguiente;
            for (Pieza& p : resto) {
                const QRectF r = p.e.rect;
                if (r.bottom() <= hasta + kTolerancia) {
                    colocar(std::move(p));
                    continue;
                }
                if (r.top() >= hasta - kTolerancia) {
                    siguiente << std::move(p);
                    continue;
                }
                const bool alTope = r.top() <= desde + kTolerancia;
                // Read without taking the look apart from the elements that share it.
                const TFormaElemento& forma = *p.e.forma.constData();
                if (p.e.tipo == TTipoElemento::Texto && forma.multilinea) {
                    const QList<qsizetype> inicios
                        = MedidorComun().InicioDeLineas(forma.fuente, r.width(), p.e.texto);
                    const qreal altoLinea = AltoLineaReporte(forma.fuente);
                    const auto caben = qMin<qsizetype>(
                        inicios.size(), qsizetype(std::floor((hasta - r.top()) / altoLinea + kTolerancia)));
                    if (caben == 0 && !alTope) {
                        p.e.rect.moveTop(hasta);
                        siguiente << std::move(p);
                        continue;
                    }
                    const qsizetype lineas = qMax<qsizetype>(caben, 1);
                    const qsizetype corte = lineas < inicios.size() ? inicios[lineas] : p.e.texto.size();
                    Pieza arriba = p;
                    arriba.e.texto = p.e.texto.left(corte);
                    arriba.e.rect.setBottom(hasta);
                    arriba.e.forma->alineacion = (forma.alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                    colocar(std::move(arriba));
                    if (corte < p.e.texto.size()) {
                        Pieza abajo = std::move(p);
                        abajo.e.texto = abajo.e.texto.mid(corte);
                        abajo.e.rect = QRectF(r.left(), hasta, r.width(),
                            qMax(r.bottom() - hasta, altoLinea * qreal(inicios.size() - lineas)));
                        abajo.e.forma->alineacion
                            = (abajo.e.forma->alineacion & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                        siguiente << std::move(abajo);
                    }
                    continue;
                }
                if (p.e.tipo == TTipoElemento::Rectangulo || p.e.tipo == TTipoElemento::Linea) {
                    Pieza arriba = p;
                    arriba.e.rect.setBottom(hasta);
                    colocar(std::move(arriba));
                    p.e.rect.setTop(hasta);
                    siguiente << std::move(p);
                    continue;
                }
                if (!alTope && r.height() <= m_limite - m_arriba) {
                    p.e.rect.moveTop(hasta);
                    siguiente << std::move(p);
                    continue;
                }
                p.e.rect.setBottom(hasta);
                colocar(std::move(p));
            }
            if (siguiente.isEmpty()) {
                m_y = qMin(m_limite, m_y + qMax<qreal>(0, alto - desde));
                return;
            }
            CerrarPagina(false);
            AbrirPagina();
            m_cuerpoVacio = false;
            desde = hasta;
            // A piece moved down keeps its distance to the pieces it moved with, but never starts
            // above the new page's top.
            for (Pieza& p : siguiente) {
                if (p.e.rect.top() < desde)
                    p.e.rect.moveTop(desde);
            }
            resto = std::move(siguiente);
        }
    }

    void AbrirPagina()
    {
        if (m_entregar && !m_res.paginas.isEmpty()) {
            // The finished page goes out and the next one is laid out in its place, in memory
            // already at hand.
            EntregarPagina();
        } else {
            // Pages of a report hold about as many elements as the one before: room for them at
            // once spares the list its growing steps.
            const qsizetype previos = m_res.paginas.isEmpty() ? 0 : m_res.paginas.last().elementos.size();
            m_res.paginas.append(TPaginaReporte {});
            m_res.paginas.last().elementos.reserve(previos);
        }
        ++m_nroPagina;
        const bool primera = m_nroPagina == 1;
        m_y = m_arriba;
        m_transporte = m_reporte;
        m_pagina.fill(0);
        auto fija = [this](const TBandaReporte& b, TTipoBanda tipo) {
            if (!b.Activa())
                return;
            const qreal alto = AltoBanda(b, m_anterior);
            Emitir(b, tipo, -1, m_anterior, m_y, alto);
            m_y += alto;
        };
        if (!primera || m_r.encabezadoEnPrimeraPagina)
            fija(m_r.encabezadoPagina, TTipoBanda::EncabezadoPagina);
        if (primera)
            fija(m_r.bandaTitulo, TTipoBanda::Titulo);
        fija(m_r.encabezadoColumnas, TTipoBanda::EncabezadoColumnas);
        if (!primera)
            fija(m_r.transporte, TTipoBanda::Transporte);
        m_cuerpoVacio = true;
    }

    void CerrarPagina(bool ultima)
    {
        if (ultima && !m_r.pieEnUltimaPagina)
            return;
        qreal y = m_limite;
        if (m_r.totalesPagina.Activa()) {
            Emitir(m_r.totalesPagina, TTipoBanda::TotalesPagina, -1, m_anterior, y,
                m_r.totalesPagina.AltoEfectivo());
            y += m_r.totalesPagina.AltoEfectivo();
        }
        if (m_r.piePagina.Activa())
            Emitir(m_r.piePagina, TTipoBanda::PiePagina, -1, m_anterior, y, m_r.piePagina.AltoEfectivo());
    }

    void CerrarGrupo(int nivel) { Colocar(m_r.grupos[nivel].pie, TTipoBanda::PieGrupo, nivel, m_anterior); }

    void ResolverTotalPaginas()
    {
        const QString total = QString::number(m_res.paginas.size());
        for (const Pendiente& p : std::as_const(m_pendientes)) {
            QString valor = total;
            if (p.dato == TDatoSistema::PaginaDeTotal)
                valor = QStringLiteral("%1 de %2").arg(p.pagina + 1).arg(total);
            m_res.paginas[p.pagina].elementos[p.elemento].texto = p.prefijo + valor;
        }
    }

    const TReporte& m_r;
    TFuenteReporte& m_fuente;
    TReporteCompuesto m_res;
    int m_nroPagina = 0; // pages opened so far
    std::function<bool(const TPaginaReporte&)> m_entregar;
    bool m_detenido = false; // m_entregar refused a page
    std::shared_ptr<const QHash<QString, int>> m_indices;
    int m_nColumnas = 0;
    TFilaReporte m_fila;
    TFilaReporte m_anterior;

    QHash<const TElementoBanda*, int> m_slot;
    QVector<const TElementoBanda*> m_valorSlot;
    QVector<int> m_columnaSlot; // the column each slot sums
    QHash<const TBandaReporte*, BandaPreparada> m_bandas;
    int m_nTotales = 0;
    std::vector<QVector<double>> m_grupo;
    QVector<double> m_pagina;
    QVector<double> m_reporte;
    QVector<double> m_transporte;
    QList<Pendiente> m_pendientes;

    qreal m_izquierda = 0;
    qreal m_ancho = 0;
    qreal m_arriba = 0;
    qreal m_abajo = 0;
    qreal m_altoPie = 0;
    qreal m_limite = 0;
    qreal m_y = 0;
    bool m_cuerpoVacio = true;
};

} // namespace

TReporteCompuesto ComponerReporte(const TReporte& reporte, TFuenteReporte& fuente)
{
    return Compositor(reporte, fuente).Componer();
}

bool ComponerReportePorPaginas(
    const TReporte& reporte, TFuenteReporte& fuente, std::function<bool(const TPaginaReporte& pagina)> pagina)
{
    return Compositor(reporte, fuente).ComponerPorPaginas(std::move(pagina));
}

// ---- Laid-out pages -----------------------------------------------------------------------------

const TElementoPagina* TPaginaReporte::Buscar(const QString& nombre) const
{
    for (const TElementoPagina& e : elementos) {
        if (e.nombre == nombre)
            return &e;
    }
    return nullptr;
}

QStringList TPaginaReporte::Textos(const QString& nombre) const
{
    QStringList textos;
    for (const TElementoPagina& e : elementos) {
        if (e.nombre == nombre)
            textos << e.texto;
    }
    return textos;
}

QString TPaginaReporte::Texto(const QString& nombre) const
{
    const TElementoPagina* e = Buscar(nombre);
    return e ? e->texto : QString();
}

QPageLayout TReporteCompuesto::DisenioPagina() const
{
    return QPageLayout(papel.value_or(QPageSize(QPageSize::A4)), orientacion, QMarginsF(0, 0, 0, 0));
}

// ---- Output -------------------------------------------------------------------------------------

void DibujarPagina(QPainter& pintor, const TPaginaReporte& pagina, qreal escala)
{
    auto aDispositivo = [escala](const QRectF& r) {
        return QRectF(r.x() * escala, r.y() * escala, r.width() * escala, r.height() * escala);
    };
    // What the painter holds from the texts drawn so far; lines and frames change the pen.
    const QFont* fuente = nullptr;
    const QColor* colorTexto = nullptr;
    for (const TElementoPagina& e : pagina.elementos) {
        const QRectF r = aDispositivo(e.rect);
        const TFormaElemento& f = *e.forma;
        switch (e.tipo) {
        case TTipoElemento::Texto: {
            if (e.texto.isEmpty())
                break;
            // Setting a font resolves it for the device anew each time; most texts of a page share
            // the font and the colour of the text before.
            if (!fuente || *fuente != f.fuente) {
                pintor.setFont(f.fuente);
                fuente = &f.fuente;
            }
            if (!colorTexto || *colorTexto != f.color) {
                pintor.setPen(f.color);
                colorTexto = &f.color;
            }
            const int banderas = int(f.alineacion) | (f.multilinea ? Qt::TextWordWrap : Qt::TextSingleLine);
            pintor.drawText(r, banderas, e.texto);
            break;
        }
        case TTipoElemento::Linea: {
            colorTexto = nullptr;
            QPen lapiz(f.color, qMax<qreal>(f.grosor * escala, 1));
            pintor.setPen(lapiz);
            if (e.rect.width() <= 0 && e.rect.height() > 0)
                pintor.drawLine(r.topLeft(), r.bottomLeft());
            else
                pintor.drawLine(r.topLeft(), r.topRight());
            break;
        }
        case TTipoElemento::Rectangulo:
            colorTexto = nullptr;
            if (f.relleno.isValid())
                pintor.fillRect(r, f.relleno);
            if (f.grosor > 0) {
                pintor.setPen(QPen(f.color, f.grosor * escala));
                pintor.setBrush(Qt::NoBrush);
                pintor.drawRect(r);
            }
            break;
        case TTipoElemento::Imagen: {
            if (f.imagen.isNull())
                break;
            QRectF destino = r;
            if (!f.estirar) {
                // Natural size (96 per inch), shrunk to fit when larger, centred in its box.
                QSizeF tamanio = QSizeF(f.imagen.size()) * escala;
                if (tamanio.width() > r.width() || tamanio.height() > r.height())
                    tamanio.scale(r.size(), Qt::KeepAspectRatio);
                destino = QRectF(QPointF(), tamanio);
                destino.moveCenter(r.center());
            }
            pintor.drawImage(destino, f.imagen);
            break;
        }
        }
    }
}

bool DibujarReporte(const TReporteCompuesto& reporte, QPagedPaintDevice& dispositivo)
{
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    const qreal escala = dispositivo.logicalDpiX() / kUnidadesPorPulgada;
    for (int i = 0; i < reporte.paginas.size(); ++i) {
        if (i > 0 && !dispositivo.newPage())
            return false;
        DibujarPagina(pintor, reporte.paginas[i], escala);
    }
    return pintor.end();
}

bool GuardarReportePdf(const TReporteCompuesto& reporte, const QString& archivo)
{
    // Written beside the file and renamed over it, so a failed write leaves the old PDF whole and a
    // reader never sees half a file.
    {
        QSaveFile salida(archivo);
        if (!salida.open(QIODevice::WriteOnly))
            return false;
        // The engine's own writer first, each page handed to the file as soon as it is written
        // instead of the whole file growing in memory. What it does not write exactly is drawn
        // through Qt's PDF device into a file started again.
        TPdfPorPaginas propio(reporte, salida);
        bool escrito = true;
        for (qsizetype i = 0; escrito && i < reporte.paginas.size(); ++i)
            escrito = propio.Pagina(reporte.paginas[i]);
        if (escrito && propio.Terminar())
            return salida.commit();
        const bool fallaSalida = propio.FallaSalida() || salida.error() != QFileDevice::NoError;
        salida.cancelWriting();
        salida.commit();
        if (fallaSalida)
            return false;
    }
    QSaveFile salida(archivo);
    if (!salida.open(QIODevice::WriteOnly))
        return false;
    bool ok = false;
    {
        QPdfWriter pdf(&salida);
        pdf.setTitle(reporte.titulo);
        pdf.setCreator(QCoreApplication::applicationName());
        pdf.setResolution(600);
        pdf.setPageLayout(reporte.DisenioPagina());
        ok = DibujarReporte(reporte, pdf);
    }
    if (!ok) {
        salida.cancelWriting();
        salida.commit();
        return false;
    }
    return salida.commit();
}

bool ComponerReportePdf(const TReporte& reporte, TFuenteReporte& fuente, const QString& archivo)
{
    // Written page by page, the pages are gone when the engine's writer gives up: the report is laid
    // out again over the same rows and drawn through Qt. A source that cannot be read again keeps
    // every page from the start, as does a report that prints the page count.
    if (fuente.Releible()) {
        QSaveFile salida(archivo);
        if (!salida.open(QIODevice::WriteOnly))
            return false;
        Compositor compositor(reporte, fuente);
        TPdfPorPaginas pdf(compositor.Disenio(), salida);
        bool leida = false; // rows were read: the source must start again
        const bool escrito = compositor.ComponerPorPaginas([&pdf, &leida](const TPaginaReporte& p) {
            leida = true;
            return pdf.Pagina(p);
        });
        if (escrito && pdf.Terminar())
            return salida.commit();
        const bool fallaSalida = pdf.FallaSalida() || salida.error() != QFileDevice::NoError;
        salida.cancelWriting();
        salida.commit();
        if (fallaSalida || (leida && !fuente.Reiniciar()))
            return false;
    }
    return GuardarReportePdf(ComponerReporte(reporte, fuente), archivo);
}

namespace {

void PrepararImpresora(const TReporteCompuesto& reporte, QPrinter& impresora)
{
    impresora.setFullPage(true);
    impresora.setDocName(reporte.titulo);
    impresora.setPageLayout(reporte.DisenioPagina());
    impresora.setCopyCount(qMax(1, reporte.copias));
}

} // namespace

bool ImprimirReporte(const TReporteCompuesto& reporte, QPrinter* impresora)
{
    if (impresora) {
        PrepararImpresora(reporte, *impresora);
        return DibujarReporte(reporte, *impresora);
    }
    QPrinter propia(QPrinter::HighResolution);
    if (!reporte.impresora.isEmpty() && !QPrinterInfo::printerInfo(reporte.impresora).isNull())
        propia.setPrinterName(reporte.impresora);
    PrepararImpresora(reporte, propia);
    return DibujarReporte(reporte, propia);
}

namespace {

std::function<void(const TReporteCompuesto&)>& vistaPrevia()
{
    static std::function<void(const TReporteCompuesto&)> v;
    return v;
}

} // namespace

void FijarVistaPreviaReportes(std::function<void(const TReporteCompuesto&)> vista)
{
    vistaPrevia() = std::move(vista);
}

bool DibujarEnImpresora(const TReporteCompuesto& reporte, QPrinter& impresora)
{
    // While the preview records its pages the printer paints into pictures, whatever its output.
    // Printed to a PDF file, the pages would go through Qt's PDF device, which embeds the font and
    // measures every text again: many times slower than the engine's writer on a long report.
    const QPageLayout disenio = reporte.DisenioPagina();
    const QPageLayout elegido = impresora.pageLayout();
    const bool aArchivoPdf = impresora.outputFormat() == QPrinter::PdfFormat
        && !impresora.outputFileName().isEmpty() && impresora.paintEngine()
        && impresora.paintEngine()->type() == QPaintEngine::Pdf;
    if (aArchivoPdf && elegido.orientation() == disenio.orientation()
        && elegido.pageSize().isEquivalentTo(disenio.pageSize()))
        return GuardarReportePdf(reporte, impresora.outputFileName());
    return DibujarReporte(reporte, impresora);
}

void PrevisualizarReporte(const TReporteCompuesto& reporte, QWidget* padre, bool anchoDePagina)
{
    if (vistaPrevia()) {
        vistaPrevia()(reporte);
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    if (!reporte.impresora.isEmpty() && !QPrinterInfo::printerInfo(reporte.impresora).isNull())
        impresora.setPrinterName(reporte.impresora);
    PrepararImpresora(reporte, impresora);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setWindowTitle(reporte.titulo);
    // The whole screen even where no window manager maximises it.
    if (const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen())
        vista.setGeometry(pantalla->availableGeometry());
    vista.setWindowState(vista.windowState() | Qt::WindowMaximized);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
        [&reporte](QPrinter* p) { DibujarEnImpresora(reporte, *p); });
    if (anchoDePagina)
        if (auto* hoja = vista.findChild<QPrintPreviewWidget*>())
            hoja->fitToWidth();
    vista.exec();
}

QString NombreImpresoraPorIndice(int indice)
{
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    if (impresoras.isEmpty())
        return QString();
    return indice >= 0 && indice < impresoras.size() ? impresoras.at(indice) : impresoras.first();
}
