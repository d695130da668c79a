/*
 * Holds the from/to period that accounting queries filter by, and gives their screens and reports
 * a common look. The widget shows FDesde and FHasta in read-only fields, so the user changes them
 * only through its two buttons. It sends no signal when they change; the host reads both dates
 * when it runs a query. The free functions title grids and report columns, and the model formats
 * account codes for display.
 */
#include "ContabPeriodoConsulta.h"

#include "DtModContab.h"
#include "FechaDesdeHasta.h"
#include "qmkFecha.h"
#include "qmkGraphics.h"
#include "qmkMensajes.h"
#include "qmkReporte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

namespace {

QString dma(const QDate& d)
{
    return EsFechaNula(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Leaves the dates unset; the owner calls fechasDelEjercicio when the period should start as the
// fiscal year.
TPeriodoConsultaContab::TPeriodoConsultaContab(QWidget* padre)
    : QWidget(padre)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Fecha desde : "), this));
    m_desde = new QLineEdit(this);
    m_desde->setObjectName(QStringLiteral("EdtFDesde"));
    m_desde->setReadOnly(true);
    m_desde->setFixedWidth(90);
    h->addWidget(m_desde);
    h->addWidget(new QLabel(QStringLiteral(" Hasta : "), this));
    m_hasta = new QLineEdit(this);
    m_hasta->setObjectName(QStringLiteral("EdtFHasta"));
    m_hasta->setReadOnly(true);
    m_hasta->setFixedWidth(90);
    h->addWidget(m_hasta);
    auto* fechas = new QToolButton(this);
    fechas->setObjectName(QStringLiteral("BtnFechas"));
    fechas->setText(QStringLiteral("..."));
    fechas->setToolTip(QStringLiteral("Movimientos entre Fechas"));
    auto* ejercicio = new QToolButton(this);
    ejercicio->setObjectName(QStringLiteral("BtnFechasEjercicio"));
    ejercicio->setText(QStringLiteral("X"));
    ejercicio->setToolTip(QStringLiteral("Fechas del Ejercicio"));
    h->addWidget(fechas);
    h->addWidget(ejercicio);
    connect(fechas, &QToolButton::clicked, this, [this] { elegir(); });
    connect(ejercicio, &QToolButton::clicked, this, [this] { fechasDelEjercicio(); });
}

void TPeriodoConsultaContab::fechasDelEjercicio()
{
    GetFechasEjercicio(FDesde, FHasta);
    mostrar();
}

// A single missing date leaves its side blank: with no start and an end of 31/12/2024 the text
// reads "Período :  hasta 31/12/2024".
QString TPeriodoConsultaContab::textoPeriodo() const
{
    if (EsFechaNula(FDesde) && EsFechaNula(FHasta))
        return QStringLiteral("sin Período");
    return QStringLiteral("Período : ") + dma(FDesde) + QStringLiteral(" hasta ") + dma(FHasta);
}

void TPeriodoConsultaContab::mostrar()
{
    m_desde->setText(dma(FDesde));
    m_hasta->setText(dma(FHasta));
}

// Works on copies, so a cancelled dialog or a date refused by FechaEnEjercicio leaves both the
// period and its fields unchanged.
void TPeriodoConsultaContab::elegir()
{
    QDate desde = FDesde, hasta = FHasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta) != mrOk)
        return;
    if (!FechaEnEjercicio(true, desde) || !FechaEnEjercicio(true, hasta))
        return;
    FDesde = desde;
    FHasta = hasta;
    mostrar();
}

// Only the display text is formatted; other roles, and records read from the model, keep the raw
// code.
QVariant TModeloCuentasContab::data(const QModelIndex& indice, int rol) const
{
    const QVariant v = QSqlQueryModel::data(indice, rol);
    if (rol == Qt::DisplayRole && record().fieldName(indice.column()) == QLatin1String("CodCuenta"))
        return FormatearCodigoCuenta(v.toString());
    return v;
}

// Hides each query column that has no title in the list. The grid must already have its model,
// since a column can be hidden only once its section exists.
void MostrarColumnasContab(
    QTableView* grilla, QSqlQueryModel* q, const QList<std::pair<QString, QString>>& titulos)
{
    const QSqlRecord r = q->record();
    for (int c = 0; c < r.count(); ++c) {
        bool visible = false;
        for (const auto& [campo, titulo] : titulos)
            if (campo == r.fieldName(c)) {
                q->setHeaderData(c, Qt::Horizontal, titulo);
                visible = true;
            }
        grilla->setColumnHidden(c, !visible);
    }
}

void EncabezadoReporteContab(
    TReporte& r, const QString& titulo, const QList<std::tuple<QString, qreal, bool>>& columnas)
{
    r.titulo = titulo;
    EncabezadoReporte(r);
    r.bandaTitulo.alto = 16;
    r.bandaTitulo.Agregar(Etiqueta(QRectF(0, 0, 0, 14), r.titulo).Negrita());
    r.encabezadoColumnas.alto = 26;
    r.encabezadoColumnas.Agregar(Etiqueta(
        QRectF(0, 0, 0, 12), QStringLiteral("Ejercicio ") + GetPeriodoEjercicio(GetIdEjercicioActivo())));
    // Captions sit at y 13, under the fiscal year line, and end at 25, within the band's 26. An
    // amount column such as Debe at 420 is 75 wide and right-aligned, ending at 495; left-aligned
    // ones get 150.
    for (const auto& [t, x, derecha] : columnas)
        r.encabezadoColumnas.Agregar(Etiqueta(QRectF(x, 13, derecha ? 75 : 150, 12), t,
            derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter)
                                         .Negrita());
}
