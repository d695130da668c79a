#include "CajaRptCierre.h"

#include "CajaInformes.h"
#include "DlgComun.h"
#include "Registros.h"
#include "qmkGraphics.h"
#include "qmkNumero.h"

#include <QApplication>

namespace {

constexpr qreal kFila = 13;

enum TColumnaFuente {
    ColSeccion,
    ColVacia,
    ColFecha,
    ColHora,
    ColImporte,
    ColComprobante,
    ColRubro,
    ColDivisa,
    ColPadre,
    ColDetalle,
    ColEmpresa,
    ColBanco,
    ColCheque,
    ColTitulo,
    ColLeyendaAnterior,
    ColTotalAnterior,
};

const QStringList kColumnas { QStringLiteral("Seccion"), QStringLiteral("Vacia"), QStringLiteral("Fecha"),
    QStringLiteral("Hora"), QStringLiteral("Importe"), QStringLiteral("Comprobante"), QStringLiteral("RubGasSTR"),
    QStringLiteral("Divisa"), QStringLiteral("CompPadreStr"), QStringLiteral("Detalle"),
    QStringLiteral("CodEmpreOri"), QStringLiteral("Banco"), QStringLiteral("NroCheque"),
    QStringLiteral("TituloSeccion"), QStringLiteral("LeyendaAnterior"), QStringLiteral("TotalAnterior") };

// A detail cell printed only in the sections that show that column.
TElementoBanda Celda(const QRectF& rect, int columna, quint8 bandera, const QString& nombre,
    TFormatoCampo formato = TFormatoCampo::Texto, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    TElementoBanda e = CampoCalculado(
        rect,
        [columna, bandera](const TFilaReporte& f) -> QVariant {
            if (f.Valor(ColVacia).toBool())
                return QVariant();
            const quint8 columnas = SeccionesCajaCierre().at(f.Valor(ColSeccion).toInt()).columnas;
            return bandera == 0 || (columnas & bandera) ? f.Valor(columna) : QVariant();
        },
        formato, a);
    e.nombre = nombre;
    return e;
}

} // namespace

TReporteCompuesto ComponerCajaRptCierre(int idCierre, const QString& nroCierre)
{
    TRCajaCierreDatos d;
    LeerCajaCierre(idCierre, d);
    const auto& secciones = SeccionesCajaCierre();

    TReporte r;
    const QString titulo = idCierre != 0 ? QStringLiteral("Cierre de Caja Nº") + nroCierre
                                         : QStringLiteral("Muestra Cierre de Caja - Sin Valor");
    r.titulo = titulo;
    EncabezadoReporte(r);
    QFont negrita = r.fuente;
    negrita.setBold(true);
    QFont grande = r.fuente;
    grande.setPointSize(r.fuente.pointSize() + 4);
    grande.setBold(true);

    // The summary block, on the first page.
    TBandaReporte& t = r.bandaTitulo;
    t.Agregar(Etiqueta(QRectF(0, 0, 700, 20), titulo, Qt::AlignHCenter | Qt::AlignVCenter).Fuente(grande).Nombre(
        QStringLiteral("LblTitulo")));
    t.Agregar(Etiqueta(QRectF(0, 24, 300, kFila),
        QStringLiteral("Inicio Caja : ") + d.FechaInicio.toString(QStringLiteral("dd/MM/yyyy")) + u' '
            + d.HoraInicio.toString(QStringLiteral("HH:mm")))
                  .Nombre(QStringLiteral("LblInicioCaja")));
    const char* columnas[] = { "Divisa", "Divisa Extranjera", "Cheques", "Tarjetas" };
    const char* filas[] = { "Saldo al Inicio", "Operaciones del Turno", "Importe Rendido" };
    const char* nombres[] = { "Inicio", "Operaciones", "Rendido" };
    for (int c = 0; c < 4; ++c)
        t.Agregar(Etiqueta(QRectF(160 + c * 130, 42, 125, kFila), QString::fromUtf8(columnas[c]), Qt::AlignRight | Qt::AlignVCenter)
                      .Fuente(negrita));
    for (int f = 0; f < 3; ++f) {
        const qreal y = 42 + (f + 1) * (kFila + 2);
        t.Agregar(Etiqueta(QRectF(0, y, 155, kFila), QString::fromUtf8(filas[f])).Fuente(negrita));
        for (int c = 0; c < 4; ++c) {
            QString texto;
            if (f == 0 && c < 3)
                texto = r.formatoImporte(d.Inicio.at(c));
            else if (f == 1)
                texto = r.formatoImporte(d.Operaciones.at(c));
            else if (f == 2)
                texto = r.formatoImporte(c == 3 ? d.Operaciones.at(c) : d.Rendido(c));
            t.Agregar(Etiqueta(QRectF(160 + c * 130, y, 125, kFila), texto, Qt::AlignRight | Qt::AlignVCenter)
                          .Nombre(QStringLiteral("%1%2").arg(QLatin1String(nombres[f])).arg(c)));
        }
    }
    t.alto = 42 + 4 * (kFila + 2) + 8;

    // One group per section: its header carries the previous section's total, then its own title.
    TGrupoReporte g;
    g.columna = kColumnas.at(ColSeccion);
    g.encabezado.Agregar(CampoCalculado(QRectF(0, 2, 300, kFila), [](const TFilaReporte& f) {
        return f.Valor(ColLeyendaAnterior);
    }).Fuente(negrita).Nombre(QStringLiteral("LeyendaAnterior")));
    g.encabezado.Agregar(CampoCalculado(
        QRectF(300, 2, 110, kFila),
        [](const TFilaReporte& f) { return f.Valor(ColTotalAnterior); },
        TFormatoCampo::Importe, Qt::AlignRight | Qt::AlignVCenter)
                             .Fuente(negrita)
                             .Nombre(QStringLiteral("TotalAnterior")));
    g.encabezado.Agregar(Linea(0, kFila + 4, 0));
    g.encabezado.Agregar(CampoCalculado(QRectF(0, kFila + 6, 400, kFila), [](const TFilaReporte& f) {
        return f.Valor(ColTitulo);
    }).Fuente(negrita).Nombre(QStringLiteral("TituloSeccion")));
    g.encabezado.alto = 2 * kFila + 10;
    r.grupos << g;

    TBandaReporte& det = r.detalle;
    det.Agregar(Celda(QRectF(10, 0, 60, kFila), ColFecha, 0, QStringLiteral("Fecha"), TFormatoCampo::Fecha));
    det.Agregar(Celda(QRectF(72, 0, 36, kFila), ColHora, 0, QStringLiteral("Hora"), TFormatoCampo::FechaHora)
                    .Formato(TFormatoCampo::FechaHora, QStringLiteral("HH:mm")));
    det.Agregar(Celda(QRectF(110, 0, 110, kFila), ColComprobante, SccComprobante, QStringLiteral("Comprobante")));
    det.Agregar(Celda(QRectF(222, 0, 50, kFila), ColEmpresa, SccEmpresa, QStringLiteral("CodEmpreOri")));
    det.Agregar(Celda(QRectF(222, 0, 40, kFila), ColRubro, SccRubro, QStringLiteral("RubGasSTR")));
    det.Agregar(Celda(QRectF(110, 0, 160, kFila), ColPadre, SccPadre, QStringLiteral("CompPadreStr")));
    det.Agregar(Celda(QRectF(274, 0, 210, kFila), ColDetalle, SccDetalle, QStringLiteral("Detalle")));
    det.Agregar(Celda(QRectF(486, 0, 20, kFila), ColDivisa, SccDivisa, QStringLiteral("Divisa")));
    det.Agregar(Celda(QRectF(508, 0, 60, kFila), ColBanco, SccCheque, QStringLiteral("Banco")));
    det.Agregar(Celda(QRectF(570, 0, 50, kFila), ColCheque, SccCheque, QStringLiteral("NroCheque")));
    det.Agregar(Celda(QRectF(620, 0, 90, kFila), ColImporte, 0, QStringLiteral("Importe"), TFormatoCampo::Importe,
        Qt::AlignRight | Qt::AlignVCenter));
    det.alto = kFila;

    // The closing band: the last section's total.
    const int ultima = kSeccionesCajaCierre - 1;
    r.resumen.Agregar(Linea(0, 1, 0));
    r.resumen.Agregar(Etiqueta(QRectF(0, 3, 300, kFila), QString::fromUtf8(secciones.at(ultima).leyendaTotal))
                          .Fuente(negrita)
                          .Nombre(QStringLiteral("LeyendaUltima")));
    r.resumen.Agregar(Etiqueta(QRectF(300, 3, 110, kFila), r.formatoImporte(d.Totales.at(ultima)),
        Qt::AlignRight | Qt::AlignVCenter)
                          .Fuente(negrita)
                          .Nombre(QStringLiteral("TotalUltima")));
    r.resumen.alto = kFila + 6;

    // Sections in order, an empty one as a single blank row so its title still prints.
    int seccion = 0;
    int fila = -1;
    auto fuente = FuenteDeFilas(kColumnas, [&](QVariantList& v) {
        while (seccion < kSeccionesCajaCierre) {
            const auto& lineas = d.Secciones.at(seccion);
            ++fila;
            if (fila < qMax(1, int(lineas.size()))) {
                const bool vacia = lineas.isEmpty();
                const TRFilaCajaCierre x = vacia ? TRFilaCajaCierre {} : lineas.at(fila);
                QString comprobante = x.TipoCompOriSTR;
                if (!x.NroCompOriStr.isEmpty())
                    comprobante += u' ' + x.NroCompOriStr;
                v = QVariantList { seccion, vacia, x.Fecha, QDateTime(QDate(2000, 1, 1), x.Hora), x.Importe,
                    comprobante.trimmed(), x.RubGasSTR, x.Divisa.isNull() ? QString() : QString(x.Divisa),
                    x.CompPadreStr, x.Detalle, x.CodEmpreOri, x.Banco, x.NroCheque,
                    QString::fromUtf8(secciones.at(seccion).titulo),
                    seccion > 0 ? QVariant(QString::fromUtf8(secciones.at(seccion - 1).leyendaTotal)) : QVariant(),
                    seccion > 0 ? QVariant(d.Totales.at(seccion - 1)) : QVariant() };
                if (vacia)
                    v[ColHora] = QVariant();
                return true;
            }
            ++seccion;
            fila = -1;
        }
        return false;
    });
    return ComponerReporte(r, *fuente);
}

void AbrirCajaRptCierre(const TRComprobante& comp)
{
    const TReporteCompuesto rep = ComponerCajaRptCierre(comp.IdComprobante, comp.NroComprobante);
    PrevisualizarReporte(rep, PropietarioDialogo(), true);
}
