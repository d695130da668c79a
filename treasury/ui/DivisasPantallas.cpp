#include "DivisasPantallas.h"

#include "DivisasCpraVta.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModDivisas.h"
#include "FechaDesdeHasta.h"
#include "qmkNumero.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

enum ColumnaDivisa { ColCodigo, ColNombre, ColSimbolo, ColValor };

QTableWidgetItem* Celda(const QString& texto, bool editable)
{
    auto* c = new QTableWidgetItem(texto);
    if (!editable)
        c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    return c;
}

// ---- The list -----------------------------------------------------------------------------------

class TFrmDivisasABM final : public DialogoBase {
public:
    explicit TFrmDivisasABM(bool edita)
        : DialogoBase(PropietarioDialogo(), !edita)
    {
        setObjectName(QStringLiteral("FrmDivisasABM"));
        setWindowTitle(QStringLiteral("Datos de Divisas"));
        m_grilla = new QTableWidget(0, 4);
        m_grilla->setObjectName(QStringLiteral("GrdDivisas"));
        m_grilla->setHorizontalHeaderLabels(
            { QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Simb"), QStringLiteral("Valor") });
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setAlternatingRowColors(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setSectionResizeMode(ColNombre, QHeaderView::Stretch);
        m_vacia = new QLabel(QStringLiteral("Sin Resultado a Mostrar"));
        m_vacia->setAlignment(Qt::AlignCenter);
        m_cuerpo->insertWidget(0, m_grilla, 1);
        m_cuerpo->insertWidget(1, m_vacia);
        if (edita) {
            auto* panel = new QHBoxLayout;
            auto* nuevo = new QPushButton(QStringLiteral("&Nuevo"));
            auto* elimina = new QPushButton(QStringLiteral("&Elimina"));
            elimina->setObjectName(QStringLiteral("BtnElimina"));
            auto* editar = new QPushButton(QStringLiteral("&Edita"));
            auto* cotizacion = new QPushButton(QStringLiteral("&Nueva Cotización"));
            for (QPushButton* b : { nuevo, elimina, editar, cotizacion })
                panel->addWidget(b);
            panel->addStretch();
            m_cuerpo->insertLayout(2, panel);
            connect(nuevo, &QPushButton::clicked, this, [this] { nuevaFila(); });
            connect(editar, &QPushButton::clicked, this, [this] { editaFila(); });
            connect(elimina, &QPushButton::clicked, this, [this] { eliminaFila(); });
            connect(cotizacion, &QPushButton::clicked, this, [this] {
                guardaModificadas();
                AbrirDivisasCotizacion();
                carga();
            });
        }
        m_cuerpo->addLayout(m_filaBotones);
        connect(m_grilla, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            if (!m_cargando)
                m_modificadas.insert(item->row());
        });
        carga();
        resize(460, 340);
    }

    QChar codigoActual() const
    {
        const int fila = m_grilla->currentRow();
        if (fila < 0 || fila >= m_filas.size())
            return {};
        const QString t = m_grilla->item(fila, ColCodigo)->text().trimmed();
        return t.isEmpty() ? QChar() : t.at(0);
    }

protected:
    bool validar() override { return guardaModificadas(); }

private:
    void carga()
    {
        const QChar actual = codigoActual();
        m_cargando = true;
        m_filas = ListaDivisas(0x60);
        m_modificadas.clear();
        m_grilla->setRowCount(0);
        m_grilla->setRowCount(int(m_filas.size()));
        const QString formato = GetFormatoCotizacion();
        for (int i = 0; i < m_filas.size(); ++i) {
            const TRDivisa& d = m_filas[i];
            m_grilla->setItem(i, ColCodigo, Celda(QString(d.Codigo), false));
            m_grilla->setItem(i, ColNombre, Celda(d.Nombre, true));
            m_grilla->setItem(i, ColSimbolo, Celda(d.Abreviacion, true));
            auto* valor = Celda(FormatFloat(formato, d.Valor), false);
            valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grilla->setItem(i, ColValor, valor);
            if (d.Codigo == actual)
                m_grilla->setCurrentCell(i, ColNombre);
        }
        if (m_grilla->currentRow() < 0 && !m_filas.isEmpty())
            m_grilla->setCurrentCell(0, ColNombre);
        m_vacia->setVisible(m_filas.isEmpty());
        m_cargando = false;
    }

    void nuevaFila()
    {
        m_cargando = true;
        const int fila = m_grilla->rowCount();
        m_grilla->insertRow(fila);
        m_grilla->setItem(fila, ColCodigo, Celda(QString(), true));
        m_grilla->setItem(fila, ColNombre, Celda(QString(), true));
        m_grilla->setItem(fila, ColSimbolo, Celda(QString(), true));
        m_grilla->setItem(fila, ColValor, Celda(QString(), false));
        m_filas.append(TRDivisa {});
        m_modificadas.insert(fila);
        m_cargando = false;
        m_vacia->hide();
        m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
        m_grilla->setCurrentCell(fila, ColCodigo);
        m_grilla->setFocus();
    }

    void editaFila()
    {
        if (m_grilla->currentRow() < 0)
            return;
        m_grilla->setEditTriggers(QAbstractItemView::AllEditTriggers);
        m_grilla->setCurrentCell(m_grilla->currentRow(), ColNombre);
        m_grilla->setFocus();
    }

    void eliminaFila()
    {
        const int fila = m_grilla->currentRow();
        if (fila < 0 || fila >= m_filas.size() || m_filas[fila].IdDivisa == 0)
            return;
        const TRDivisa& d = m_filas[fila];
        if (EsDivisaDeSistema(d.Codigo)) {
            MsjInfo(QStringLiteral("No Se puede Eliminar las Divisas de Sistema"));
            return;
        }
        if (!ConfirmaSiNo(QStringLiteral("Desea Eliminar Divisa : ") + d.Nombre))
            return;
        if (CantVentasDivisa(d.Codigo) > 0) {
            MsjInfo(QStringLiteral("No se Puede Borrar la Divisa porque posee Movimientos"));
            return;
        }
        if (EliminaDivisa(d.IdDivisa))
            carga();
    }

    bool guardaModificadas()
    {
        // A cell still being typed is committed by moving the focus off the grid.
        if (QWidget* foco = QApplication::focusWidget(); foco && m_grilla->isAncestorOf(foco))
            botonAceptar()->setFocus();
        for (const int fila : std::as_const(m_modificadas)) {
            if (fila >= m_filas.size())
                continue;
            TRDivisa d = m_filas[fila];
            const QString codigo = m_grilla->item(fila, ColCodigo)->text().trimmed().toUpper();
            d.Codigo = codigo.isEmpty() ? QChar() : codigo.at(0);
            d.Nombre = m_grilla->item(fila, ColNombre)->text().trimmed();
            d.Abreviacion = m_grilla->item(fila, ColSimbolo)->text().trimmed();
            if (d.IdDivisa == 0 && SinLetraDivisa(d.Codigo) && d.Nombre.isEmpty())
                continue;
            if (!GuardaDivisa(d))
                return false;
            m_filas[fila] = d;
        }
        m_modificadas.clear();
        return true;
    }

    QTableWidget* m_grilla;
    QLabel* m_vacia;
    QList<TRDivisa> m_filas;
    QSet<int> m_modificadas;
    bool m_cargando = false;
};

// ---- A new rate ---------------------------------------------------------------------------------

class TFrmDivisasCotizacion final : public DialogoBase {
public:
    TFrmDivisasCotizacion()
        : DialogoBase(PropietarioDialogo(), false)
    {
        setObjectName(QStringLiteral("FrmDivisasCotizacion"));
        setWindowTitle(QStringLiteral("Nueva Cotización Divisa"));
        m_divisa = new QComboBox;
        for (const TRDivisa& d : ListaDivisas(0x40))
            m_divisa->addItem(d.Nombre, QString(d.Codigo));
        m_fecha = GetFechaHoraServidor().date();
        m_hora = QTime::currentTime();
        auto* fecha = new QLineEdit(m_fecha.toString(QStringLiteral("dd/MM/yyyy")));
        fecha->setReadOnly(true);
        auto* hora = new QLineEdit(m_hora.toString(QStringLiteral("HH:mm:ss")));
        hora->setReadOnly(true);
        auto* grupo = new QGroupBox(QStringLiteral("Cotización de Mercado"));
        auto* precios = new QFormLayout(grupo);
        m_compra = precio();
        m_venta = precio();
        precios->addRow(QStringLiteral("Precio Compra"), m_compra);
        precios->addRow(QStringLiteral("Precio Venta"), m_venta);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Divisa"), m_divisa);
        form->addRow(QStringLiteral("Fecha :"), fecha);
        form->addRow(QStringLiteral("Hora   :"), hora);
        m_cuerpo->insertLayout(0, form);
        m_cuerpo->insertWidget(1, grupo);
        m_cuerpo->addLayout(m_filaBotones);
        connect(m_compra, &QDoubleSpinBox::valueChanged, this, [this] { m_modificado = true; });
        connect(m_venta, &QDoubleSpinBox::valueChanged, this, [this] { m_modificado = true; });
    }

protected:
    bool validar() override
    {
        if (!m_modificado)
            return true;
        const QString codigo = m_divisa->currentData().toString();
        if (codigo.isEmpty())
            return true;
        return NuevaCotizacionDivisa(codigo.at(0), m_fecha, m_hora, m_compra->value(), m_venta->value());
    }

private:
    static QDoubleSpinBox* precio()
    {
        auto* s = new QDoubleSpinBox;
        s->setDecimals(4);
        s->setRange(0, 1e9);
        return s;
    }

    QComboBox* m_divisa;
    QDoubleSpinBox* m_compra;
    QDoubleSpinBox* m_venta;
    QDate m_fecha;
    QTime m_hora;
    bool m_modificado = false;
};

// ---- History ------------------------------------------------------------------------------------

class TFrmDivisasHistorico final : public QDialog {
public:
    TFrmDivisasHistorico(const QString& titulo, const QList<TRCotizacionDivisa>& filas)
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmDivisasHistorico"));
        setWindowTitle(QStringLiteral("Histórico Divisa"));
        auto* cuerpo = new QVBoxLayout(this);
        auto* etiqueta = new QLabel(titulo);
        etiqueta->setWordWrap(true);
        cuerpo->addWidget(etiqueta);
        auto* grilla = new QTableWidget(int(filas.size()), 6);
        grilla->setHorizontalHeaderLabels({ QStringLiteral("Divisa"), QStringLiteral("Simbolo"), QStringLiteral("Fecha"),
            QStringLiteral("Hora"), QStringLiteral("Venta"), QStringLiteral("Compra") });
        grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla->setAlternatingRowColors(true);
        grilla->verticalHeader()->hide();
        for (int i = 0; i < filas.size(); ++i) {
            const TRCotizacionDivisa& f = filas[i];
            const QStringList textos { f.Divisa, f.Simbolo, f.Fecha.toString(QStringLiteral("dd/MM/yyyy")),
                f.Hora.toString(QStringLiteral("HH:mm:ss")), QString::number(f.ValorVenta, 'f', 2),
                QString::number(f.ValorCompra, 'f', 2) };
            for (int c = 0; c < textos.size(); ++c) {
                auto* celda = new QTableWidgetItem(textos[c]);
                if (c >= 4)
                    celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grilla->setItem(i, c, celda);
            }
        }
        grilla->resizeColumnsToContents();
        cuerpo->addWidget(grilla, 1);
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"));
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(aceptar);
        cuerpo->addLayout(pie);
        connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
        resize(560, 380);
    }
};

// ---- Buying and selling -------------------------------------------------------------------------

class TFrmDivisasCpraVta final : public DialogoBase {
public:
    explicit TFrmDivisasCpraVta(const QString& operacion)
        : DialogoBase(PropietarioDialogo(), false)
        , m_operacion(operacion)
    {
        setObjectName(QStringLiteral("FrmDivisasCpraVta"));
        setWindowTitle(operacion == QLatin1String("Compra")  ? QStringLiteral("Compra de Divisa")
                : operacion == QLatin1String("Venta") ? QStringLiteral("Venta de Divisa")
                                                      : QStringLiteral("Divisas"));
        const int decimales = GetDecimalesImporte() > 0 ? GetDecimalesImporte() : 2;
        m_divisa = new QComboBox;
        const QChar base = DivisaSucursal();
        for (const TRDivisa& d : ListaDivisas(0x60))
            if (d.Codigo != base) {
                m_divisa->addItem(d.Nombre, QString(d.Codigo));
                m_divisas << d;
            }
        m_cantidad = importe(decimales, 999999);
        m_cotizacion = importe(decimales, 99999);
        m_total = importe(decimales, 9999999999.0);
        const QString simboloBase = NombreAbrDivisa(base);
        m_simbolo = new QLabel;
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Divisa"), m_divisa);
        form->addRow(QStringLiteral("Cantidad"), fila(m_cantidad, m_simbolo));
        form->addRow(QStringLiteral("Cotización"), fila(m_cotizacion, new QLabel(simboloBase)));
        form->addRow(QStringLiteral("Total"), fila(m_total, new QLabel(simboloBase)));
        m_cuerpo->insertLayout(0, form);
        m_cuerpo->addLayout(m_filaBotones);

        m_cantidad->setValue(1);
        eligeDivisa();
        connect(m_divisa, &QComboBox::currentIndexChanged, this, [this] { eligeDivisa(); });
        connect(m_cantidad, &QDoubleSpinBox::valueChanged, this, [this] { calculaTotal(); });
        connect(m_cotizacion, &QDoubleSpinBox::editingFinished, this, [this] { calculaTotal(); });
        connect(m_total, &QDoubleSpinBox::editingFinished, this, [this] {
            m_cantidad->blockSignals(true);
            m_cantidad->setValue(CantidadCpraVtaDivisa(m_total->value(), m_cotizacion->value()));
            m_cantidad->blockSignals(false);
            calculaTotal();
        });
    }

protected:
    bool validar() override
    {
        if (m_operacion != QLatin1String("Compra") && m_operacion != QLatin1String("Venta"))
            return true;
        const int i = m_divisa->currentIndex();
        TRCpraVtaDivisa op;
        op.Compra = m_operacion == QLatin1String("Compra");
        op.Divisa = i >= 0 ? m_divisas[i].Codigo : DivisaSucursal();
        op.Simbolo = i >= 0 ? m_divisas[i].Abreviacion : QString();
        op.Cantidad = m_cantidad->value();
        op.Cotizacion = m_cotizacion->value();
        op.Total = m_total->value();
        int retiro = 0;
        int aporte = 0;
        return RegistrarCpraVtaDivisa(op, retiro, aporte);
    }

private:
    static QDoubleSpinBox* importe(int decimales, double maximo)
    {
        auto* s = new QDoubleSpinBox;
        s->setDecimals(decimales);
        s->setRange(0, maximo);
        s->setGroupSeparatorShown(true);
        return s;
    }
    static QWidget* fila(QWidget* campo, QLabel* simbolo)
    {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(campo, 1);
        l->addWidget(simbolo);
        return w;
    }

    void eligeDivisa()
    {
        const int i = m_divisa->currentIndex();
        m_simbolo->setText(i >= 0 ? m_divisas[i].Abreviacion : QString());
        m_cotizacion->setValue(i >= 0 ? m_divisas[i].Valor : 0);
        calculaTotal();
    }

    void calculaTotal() { m_total->setValue(TotalCpraVtaDivisa(m_cantidad->value(), m_cotizacion->value())); }

    QString m_operacion;
    QList<TRDivisa> m_divisas;
    QComboBox* m_divisa;
    QDoubleSpinBox* m_cantidad;
    QDoubleSpinBox* m_cotizacion;
    QDoubleSpinBox* m_total;
    QLabel* m_simbolo;
};

} // namespace

int AbrirDivisasABM(bool edita, QChar& codigo)
{
    auto* f = new TFrmDivisasABM(edita);
    return EjecutarYLiberar(f, [&](int) { codigo = f->codigoActual(); });
}

int AbrirDivisasCotizacion()
{
    return EjecutarYLiberar(new TFrmDivisasCotizacion, [](int) {});
}

void AbrirDivisasHistorico()
{
    QChar codigo;
    if (AbrirDivisasABM(false, codigo) != mrOk || SinLetraDivisa(codigo))
        return;
    QDate desde;
    QDate hasta;
    if (AbrirFechaDesdeHasta(QStringLiteral("Movimientos entre Fechas"), desde, hasta) != mrOk)
        return;
    const QList<TRCotizacionDivisa> filas = HistoricoDivisa(codigo, desde, hasta);
    if (MsjSinResultado(filas.size()))
        return;
    const QString titulo = QStringLiteral("Histórico Divisa %1 %2 del %3 al %4")
                               .arg(NombreDivisa(codigo), NombreAbrDivisa(codigo),
                                   QLocale().toString(desde, QLocale::ShortFormat),
                                   QLocale().toString(hasta, QLocale::ShortFormat));
    EjecutarYLiberar(new TFrmDivisasHistorico(titulo, filas), [](int) {});
}

int AbrirDivisasCpraVta(const QString& operacion)
{
    return EjecutarYLiberar(new TFrmDivisasCpraVta(operacion), [](int) {});
}
