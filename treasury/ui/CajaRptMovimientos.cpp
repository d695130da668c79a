#include "CajaRptMovimientos.h"

#include "DlgComun.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"

#include <QSqlQuery>

namespace {

constexpr qreal kFila = 12;

// The caller's rows with the running balance after each one (SaldoRenglon), counted on the way.
class FuenteConSaldo final : public TFuenteReporte {
public:
    explicit FuenteConSaldo(TFuenteReporte& f)
        : m_f(f)
        , m_columnas(f.Columnas())
    {
        for (int i = 0; i < m_columnas.size(); ++i) {
            const QString c = m_columnas.at(i).toLower();
            if (c == QLatin1String("entropesos"))
                m_entro = i;
            else if (c == QLatin1String("saliopesos"))
                m_salio = i;
        }
        m_columnas << QStringLiteral("SaldoRenglon");
    }
    QStringList Columnas() const override { return m_columnas; }
    bool Siguiente() override
    {
        if (!m_f.Siguiente())
            return false;
        ++cantidad;
        const double e = m_entro >= 0 ? m_f.Valor(m_entro).toDouble() : 0;
        const double s = m_salio >= 0 ? m_f.Valor(m_salio).toDouble() : 0;
        m_saldo += e - s;
        return true;
    }
    QVariant Valor(int c) const override { return c == m_columnas.size() - 1 ? QVariant(m_saldo) : m_f.Valor(c); }

    int cantidad = 0;

private:
    TFuenteReporte& m_f;
    QStringList m_columnas;
    int m_entro = -1;
    int m_salio = -1;
    double m_saldo = 0;
};

} // namespace

TReporteCompuesto ComponerCajaRptMovimientos(TFuenteReporte& fuente, const QString& titulo, int* cantidad)
{
    TReporte r;
    r.titulo = titulo;
    r.orientacion = QPageLayout::Landscape;
    EncabezadoReporte(r);
    QFont negrita = r.fuente;
    negrita.setBold(true);
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 18), titulo, Qt::AlignHCenter | Qt::AlignVCenter)
                              .Negrita()
                              .Nombre(QStringLiteral("LblTitulo")));
    r.bandaTitulo.alto = 22;

    const Qt::Alignment der = Qt::AlignRight | Qt::AlignVCenter;
    // Money that is 0 (or missing) prints nothing, the balance always.
    const auto siNoCero = [&r](const QVariant& v) { return v.isNull() || v.toDouble() == 0 ? QString() : r.formatoImporte(v.toDouble()); };
    struct TCol {
        const char* titulo;
        const char* campo;
        qreal x;
        qreal ancho;
        TFormatoCampo formato;
        bool derecha;
    };
    const TCol cols[] = { { "Fecha", "Fecha", 0, 55, TFormatoCampo::Fecha, false },
        { "Hora", "Hora", 57, 35, TFormatoCampo::Texto, false },
        { "Concepto", "Detalle", 94, 150, TFormatoCampo::Texto, false },
        { "Detalle", "DetalleSTR", 246, 90, TFormatoCampo::Texto, false },
        { "Modo", "ModoPagoSTR", 338, 50, TFormatoCampo::Texto, false },
        { "Entró", "EntroPesos", 390, 70, TFormatoCampo::Importe, true },
        { "Salió", "SalioPesos", 462, 70, TFormatoCampo::Importe, true },
        { "Saldo", "SaldoRenglon", 534, 75, TFormatoCampo::Importe, true },
        { "Comprobante", "TipoCompOriSTR", 614, 40, TFormatoCampo::Texto, false },
        { "", "NroCompOriStr", 656, 80, TFormatoCampo::Texto, false },
        { "Empresa", "CodEmpreOri", 738, 60, TFormatoCampo::Texto, false },
        { "", "RubroSTR", 800, 40, TFormatoCampo::Texto, false },
        { "", "DivisaStr", 842, 20, TFormatoCampo::Texto, false },
        { "Usuario", "Usuario", 864, 70, TFormatoCampo::Texto, false } };
    for (const TCol& c : cols) {
        const QRectF rect(c.x, 0, c.ancho, kFila);
        if (*c.titulo)
            r.encabezadoColumnas.Agregar(
                Etiqueta(rect, QString::fromUtf8(c.titulo), c.derecha ? der : Qt::AlignLeft | Qt::AlignVCenter)
                    .Fuente(negrita));
        TElementoBanda e = Campo(rect, QString::fromLatin1(c.campo), c.formato, c.derecha ? der : Qt::AlignLeft | Qt::AlignVCenter);
        e.nombre = QString::fromLatin1(c.campo);
        if (QLatin1String(c.campo) == QLatin1String("Hora"))
            e.formatear = [](const QVariant& v) { return v.toTime().toString(QStringLiteral("HH:mm")); };
        if (QLatin1String(c.campo) == QLatin1String("EntroPesos") || QLatin1String(c.campo) == QLatin1String("SalioPesos"))
            e.formatear = siNoCero;
        r.detalle.Agregar(e);
    }
    r.encabezadoColumnas.Agregar(Linea(0, kFila + 1, 0));
    r.encabezadoColumnas.alto = kFila + 3;
    r.detalle.alto = kFila;

    // The page's count and sums; the balance is the last line's.
    const auto totales = [&](TBandaReporte& b, const QString& leyenda, TAmbitoTotal ambito, const QString& prefijo) {
        b.Agregar(Linea(0, 1, 0));
        b.Agregar(Etiqueta(QRectF(94, 3, 200, kFila), leyenda).Fuente(negrita));
        b.Agregar(Total(QRectF(296, 3, 40, kFila), TTotal::Cuenta, QString(), ambito).Fuente(negrita).Nombre(prefijo + QStringLiteral("Cantidad")));
        TElementoBanda entro = Total(QRectF(390, 3, 70, kFila), TTotal::Suma, QStringLiteral("EntroPesos"), ambito);
        entro.formato = TFormatoCampo::Importe;
        b.Agregar(entro.Fuente(negrita).Nombre(prefijo + QStringLiteral("Entro")));
        TElementoBanda salio = Total(QRectF(462, 3, 70, kFila), TTotal::Suma, QStringLiteral("SalioPesos"), ambito);
        salio.formato = TFormatoCampo::Importe;
        b.Agregar(salio.Fuente(negrita).Nombre(prefijo + QStringLiteral("Salio")));
        b.Agregar(CampoCalculado(QRectF(534, 3, 75, kFila), [](const TFilaReporte& f) { return f.Valor(QStringLiteral("SaldoRenglon")); },
            TFormatoCampo::Importe, der)
                      .Fuente(negrita)
                      .Nombre(prefijo + QStringLiteral("Saldo")));
        b.alto = kFila + 6;
    };
    totales(r.totalesPagina, QStringLiteral("Cantidad de Comprobantes por Página :"), TAmbitoTotal::Pagina, QStringLiteral("Pagina"));
    totales(r.resumen, QStringLiteral("Cantidad de Movimientos :"), TAmbitoTotal::Reporte, QStringLiteral("Final"));

    FuenteConSaldo conSaldo(fuente);
    TReporteCompuesto rep = ComponerReporte(r, conSaldo);
    if (cantidad)
        *cantidad = conSaldo.cantidad;
    return rep;
}

void AbrirCajaRptMovimientos(QSqlQuery& query, const QString& titulo)
{
    auto fuente = FuenteDeQuery(query);
    int cantidad = 0;
    const TReporteCompuesto rep = ComponerCajaRptMovimientos(*fuente, titulo, &cantidad);
    if (MsjSinResultado(cantidad))
        return;
    PrevisualizarReporte(rep, PropietarioDialogo());
}
