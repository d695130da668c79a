#include "ContabDatos.h"

#include "ContabEjercicios.h"
#include "ContabExportacion.h"
#include "ContabPlanDeCuentasABM.h"
#include "DlgComun.h"
#include "DtModContab.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

// ---- Settings ---------------------------------------------------------------------------------------

class TFrmContabDatos : public QDialog {
public:
    TFrmContabDatos()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabDatos"));
        setWindowTitle(QStringLiteral("Datos Generales de Contabilidad"));
        CargarContabDatos(false);
        m_d = ContabDatos();
        auto* raiz = new QVBoxLayout(this);

        auto* filaEjercicio = new QHBoxLayout;
        filaEjercicio->addWidget(new QLabel(QStringLiteral("Ejercicio Actual :"), this));
        m_ejercicio = new QComboBox(this);
        m_ejercicio->setObjectName(QStringLiteral("CmbEjercicio"));
        filaEjercicio->addWidget(m_ejercicio, 1);
        auto* ejercicios = boton(this, "BtnEjercicios", QStringLiteral("Ejercicios..."));
        filaEjercicio->addWidget(ejercicios);
        raiz->addLayout(filaEjercicio);

        auto* plan = new QGroupBox(QStringLiteral("Datos del Plan de Cuentas"), this);
        auto* fp = new QFormLayout(plan);
        m_niveles = new QSpinBox(plan);
        m_niveles->setObjectName(QStringLiteral("SpnCantidadNiveles"));
        m_niveles->setRange(4, 7);
        fp->addRow(QStringLiteral("Cantidad de Niveles :"), m_niveles);
        auto* largos = new QHBoxLayout;
        for (int n = 1; n <= 7; ++n) {
            m_lblNivel[n] = new QLabel(QStringLiteral("N%1").arg(n), plan);
            m_largo[n] = new QSpinBox(plan);
            m_largo[n]->setObjectName(QStringLiteral("SpnLargoNivel%1").arg(n));
            m_largo[n]->setRange(1, n <= 2 ? 2 : 6);
            largos->addWidget(m_lblNivel[n]);
            largos->addWidget(m_largo[n]);
        }
        fp->addRow(QStringLiteral("Longitudes de los Niveles :"), largos);
        m_mascara = new QLineEdit(plan);
        m_mascara->setObjectName(QStringLiteral("EdtMaskCuenta"));
        m_mascara->setMaxLength(20);
        fp->addRow(QStringLiteral("Formato de las Cuentas :"), m_mascara);
        m_prox = new QSpinBox(plan);
        m_prox->setObjectName(QStringLiteral("SpnProxNroAsiento"));
        m_prox->setRange(1, 999999999);
        fp->addRow(QStringLiteral("Próx Nro. Asiento :"), m_prox);
        raiz->addWidget(plan);

        auto* relacion = new QGroupBox(QStringLiteral("Relación con Norvaxa"), this);
        auto* vr = new QVBoxLayout(relacion);
        auto* defecto = new QGroupBox(QStringLiteral("Cuentas predeterminas para la importacion conceptos sin imputaciones "), relacion);
        auto* fd = new QFormLayout(defecto);
        const auto filaCuenta = [&](const char* nombre, QLineEdit*& texto, QPushButton*& elegir, QPushButton*& quitar) {
            auto* fila = new QHBoxLayout;
            texto = new QLineEdit(defecto);
            texto->setObjectName(QStringLiteral("EdtCta") + QLatin1String(nombre));
            texto->setReadOnly(true);
            elegir = boton(defecto, (QByteArray("BtnElegir") + nombre).constData(), QStringLiteral("..."));
            quitar = boton(defecto, (QByteArray("BtnQuitar") + nombre).constData(), QStringLiteral("X"));
            elegir->setMaximumWidth(32);
            quitar->setMaximumWidth(32);
            fila->addWidget(texto, 1);
            fila->addWidget(elegir);
            fila->addWidget(quitar);
            return fila;
        };
        QPushButton* elegirCompra;
        QPushButton* quitarCompra;
        QPushButton* elegirVenta;
        QPushButton* quitarVenta;
        fd->addRow(QStringLiteral("para la Compra :"), filaCuenta("Compra", m_ctaCompra, elegirCompra, quitarCompra));
        fd->addRow(QStringLiteral("para la Venta :"), filaCuenta("Venta", m_ctaVenta, elegirVenta, quitarVenta));
        vr->addWidget(defecto);
        m_automaticos = new QCheckBox(QStringLiteral("Generar Asientos Automaticamente"), relacion);
        m_automaticos->setObjectName(QStringLiteral("ChkGeneraAsientosAuto"));
        m_pregunta = new QCheckBox(
            QStringLiteral("Pregunta asignacion de Cuenta al dar de alta un Objeto (Empresas / Conceptos)"), relacion);
        m_pregunta->setObjectName(QStringLiteral("ChkPreguntaImputacion"));
        vr->addWidget(m_automaticos);
        vr->addWidget(m_pregunta);
        raiz->addWidget(relacion);

        // The codes the exported entries carry for the outside accounting program.
        auto* exporta = new QGroupBox(QStringLiteral("Exportación de Asientos"), this);
        auto* fe = new QFormLayout(exporta);
        m_codigos = CodigosExportacionAsientos();
        m_codEmpresa = new QLineEdit(m_codigos.empresa, exporta);
        m_codEmpresa->setObjectName(QStringLiteral("EdtCodigoEmpresaExporta"));
        m_codEmpresa->setMaxLength(4);
        m_codEmpresa->setMaximumWidth(60);
        fe->addRow(QStringLiteral("Código de Empresa :"), m_codEmpresa);
        m_codUsuario = new QLineEdit(m_codigos.usuario, exporta);
        m_codUsuario->setObjectName(QStringLiteral("EdtCodigoUsuarioExporta"));
        m_codUsuario->setMaxLength(17);
        m_codUsuario->setMaximumWidth(180);
        fe->addRow(QStringLiteral("Código de Usuario :"), m_codUsuario);
        raiz->addWidget(exporta);

        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* salir = boton(this, "BtnSalir", QStringLiteral("Salir"));
        pie->addWidget(salir);
        raiz->addLayout(pie);

        llenarEjercicios();
        m_niveles->setValue(qBound(4, m_d.PCCantidadNiveles, 7));
        for (int n = 1; n <= 7; ++n)
            m_largo[n]->setValue(m_d.PCLargoNivel[n]);
        m_mascara->setText(m_d.MaskCuenta);
        m_prox->setValue(int(qMin<qint64>(m_d.ProxNroAsiento, 999999999)));
        m_automaticos->setChecked(m_d.GeneraAsientosAuto);
        m_pregunta->setChecked(m_d.PreguntaImputacionCtaNuevoObjeto);
        mostrarNiveles();

        connect(m_niveles, &QSpinBox::valueChanged, this, [this] { mostrarNiveles(); });
        connect(ejercicios, &QPushButton::clicked, this, [this] {
            if (AbrirContabEjerciciosABM() == mrOk)
                llenarEjercicios();
        });
        connect(elegirCompra, &QPushButton::clicked, this, [this] {
            elegir(QStringLiteral("Seleccione una Cuenta para los Conceptos sin imputaciones ( Compra )"),
                m_d.IdCtaDefCptosCompra);
        });
        connect(elegirVenta, &QPushButton::clicked, this, [this] {
            elegir(QStringLiteral("Seleccione una Cuenta para los Conceptos sin imputaciones ( Venta )"),
                m_d.IdCtaDefCptosVenta);
        });
        connect(quitarCompra, &QPushButton::clicked, this, [this] { quitar(m_d.IdCtaDefCptosCompra); });
        connect(quitarVenta, &QPushButton::clicked, this, [this] { quitar(m_d.IdCtaDefCptosVenta); });
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);
    }

    // Every way out writes what was changed ("Salir" closes with OK).
    void done(int r) override
    {
        grabar();
        QDialog::done(r);
    }

private:
    void llenarEjercicios()
    {
        const int actual = m_ejercicio->count() > 0 ? m_ejercicio->currentData().toInt() : m_d.IdEjercicioActivo;
        m_ejercicio->clear();
        for (const TEjercicioContab& e : EjerciciosContab())
            m_ejercicio->addItem(e.Periodo, e.IdEjercicio);
        m_ejercicio->setCurrentIndex(m_ejercicio->findData(actual));
    }

    // Only the first "Cantidad de Niveles" levels are enabled; the default accounts shown again.
    void mostrarNiveles()
    {
        for (int n = 1; n <= 7; ++n) {
            const bool activo = n <= m_niveles->value();
            m_lblNivel[n]->setEnabled(activo);
            m_largo[n]->setEnabled(activo);
        }
        mostrarCuentas();
    }

    void mostrarCuentas()
    {
        const auto texto = [](qint64 id) {
            return id == 0 ? QString()
                           : GetCodigoCuenta(int(id)) + QStringLiteral(" - ") + GetDescripcionCuenta(int(id));
        };
        m_ctaCompra->setText(texto(m_d.IdCtaDefCptosCompra));
        m_ctaVenta->setText(texto(m_d.IdCtaDefCptosVenta));
    }

    void elegir(const QString& titulo, qint64& id)
    {
        int elegida = int(id);
        if (ElegirCuentaContable(titulo, elegida, true) != mrOk || elegida == 0)
            return;
        id = elegida;
        grabar();
        mostrarCuentas();
    }

    void quitar(qint64& id)
    {
        if (!ConfirmaSiNo(QStringLiteral("Desea Eliminar la asignación ?")))
            return;
        id = 0;
        grabar();
        mostrarCuentas();
    }

    void grabar()
    {
        TContabDatos d = m_d;
        d.IdEjercicioActivo = m_ejercicio->currentIndex() >= 0 ? m_ejercicio->currentData().toInt() : m_d.IdEjercicioActivo;
        d.PCCantidadNiveles = m_niveles->value();
        for (int n = 1; n <= 7; ++n)
            d.PCLargoNivel[n] = m_largo[n]->value();
        d.MaskCuenta = m_mascara->text();
        d.ProxNroAsiento = m_prox->value();
        d.GeneraAsientosAuto = m_automaticos->isChecked();
        d.PreguntaImputacionCtaNuevoObjeto = m_pregunta->isChecked();
        if (GrabarContabDatos(d))
            m_d = d;
        const TCodigosExportacion codigos { m_codEmpresa->text(), m_codUsuario->text() };
        if ((codigos.empresa != m_codigos.empresa || codigos.usuario != m_codigos.usuario)
            && GrabarCodigosExportacionAsientos(codigos))
            m_codigos = codigos;
    }

    TContabDatos m_d;
    QComboBox* m_ejercicio;
    QSpinBox* m_niveles;
    QLabel* m_lblNivel[8] {};
    QSpinBox* m_largo[8] {};
    QLineEdit* m_mascara;
    QSpinBox* m_prox;
    QLineEdit* m_ctaCompra = nullptr;
    QLineEdit* m_ctaVenta = nullptr;
    QCheckBox* m_automaticos;
    QCheckBox* m_pregunta;
    TCodigosExportacion m_codigos;
    QLineEdit* m_codEmpresa;
    QLineEdit* m_codUsuario;
};

// ---- Fiscal years -----------------------------------------------------------------------------------

class TFrmContabEjerciciosABM : public QDialog {
public:
    TFrmContabEjerciciosABM()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabEjerciciosABM"));
        setWindowTitle(QStringLiteral("Datos del Ejercicio"));
        auto* raiz = new QVBoxLayout(this);
        auto* datos = new QGroupBox(this);
        auto* f = new QFormLayout(datos);
        m_periodo = new QComboBox(datos);
        m_periodo->setObjectName(QStringLiteral("CmbPeriodo"));
        m_periodo->setEditable(true);
        for (int a = 2010; a <= 2050; ++a)
            if (a != 2013 && a != 2023)
                m_periodo->addItem(QString::number(a));
        f->addRow(QStringLiteral("Período del Ejercicio :"), m_periodo);
        m_desde = new QDateEdit(datos);
        m_desde->setObjectName(QStringLiteral("DtpFDesde"));
        m_desde->setCalendarPopup(true);
        m_desde->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->addRow(QStringLiteral("Fecha Inical dle Ejercicio :"), m_desde);
        m_hasta = new QDateEdit(datos);
        m_hasta->setObjectName(QStringLiteral("DtpFHasta"));
        m_hasta->setCalendarPopup(true);
        m_hasta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        f->addRow(QStringLiteral("Ejercicio cierra al :"), m_hasta);
        m_estado = new QComboBox(datos);
        m_estado->setObjectName(QStringLiteral("CmbEstado"));
        m_estado->setToolTip(QStringLiteral("Seleccione Estado"));
        for (const auto& [id, nombre] : EstadosEjercicioContab())
            m_estado->addItem(nombre, id);
        f->addRow(QStringLiteral("Estado :"), m_estado);
        raiz->addWidget(datos);
        m_datos = datos;

        auto* nav = new QHBoxLayout;
        auto* nuevo = boton(this, "BtnNuevo", QStringLiteral("&Nuevo"));
        auto* edita = boton(this, "BtnEdita", QStringLiteral("&Edita"));
        nav->addWidget(nuevo);
        nav->addWidget(edita);
        nav->addStretch();
        const char* nombres[] = { "BtnPrimero", "BtnAnterior", "BtnSiguiente", "BtnUltimo" };
        const char* textos[] = { "|<", "<", ">", ">|" };
        QPushButton* mover[4];
        for (int i = 0; i < 4; ++i) {
            mover[i] = boton(this, nombres[i], QLatin1String(textos[i]));
            mover[i]->setMaximumWidth(40);
            nav->addWidget(mover[i]);
        }
        raiz->addLayout(nav);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* aceptar = boton(this, "BtnAceptar", QStringLiteral("&Aceptar [F2]"));
        auto* cancelar = boton(this, "BtnCancelar", QStringLiteral("&Cancelar"));
        pie->addWidget(aceptar);
        pie->addWidget(cancelar);
        raiz->addLayout(pie);

        m_filas = EjerciciosContab();
        connect(nuevo, &QPushButton::clicked, this, [this] { agregar(); });
        connect(edita, &QPushButton::clicked, this, [this] {
            if (m_actual < 0)
                return;
            m_editando = true;
            habilitar();
            m_periodo->setFocus();
        });
        connect(mover[0], &QPushButton::clicked, this, [this] { ir(0); });
        connect(mover[1], &QPushButton::clicked, this, [this] { ir(m_actual - 1); });
        connect(mover[2], &QPushButton::clicked, this, [this] { ir(m_actual + 1); });
        connect(mover[3], &QPushButton::clicked, this, [this] { ir(int(m_filas.size()) - 1); });
        // While a year is being written its dates follow the period typed.
        connect(m_periodo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
            QDate d;
            QDate h;
            if (m_editando && FechasDePeriodo(t, d, h)) {
                m_desde->setDate(d);
                m_hasta->setDate(h);
            }
        });
        connect(aceptar, &QPushButton::clicked, this, [this] {
            if (grabar())
                accept();
        });
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

        if (m_filas.isEmpty())
            agregar();
        else
            ir(0);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F2) {
            if (grabar())
                accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    void habilitar() { m_datos->setEnabled(m_editando); }

    void mostrar()
    {
        const bool editando = m_editando;
        m_editando = false;
        if (m_actual >= 0 && m_actual < m_filas.size()) {
            const TEjercicioContab& e = m_filas[m_actual];
            m_periodo->setCurrentText(e.Periodo);
            m_desde->setDate(e.FDesde);
            m_hasta->setDate(e.FHasta);
            m_estado->setCurrentIndex(qMax(0, m_estado->findData(int(e.Estado))));
        }
        m_editando = editando;
        habilitar();
    }

    void ir(int fila)
    {
        if (m_filas.isEmpty() || !grabar())
            return;
        m_actual = qBound(0, fila, int(m_filas.size()) - 1);
        m_editando = false;
        mostrar();
    }

    // A year for the current calendar year, being inserted.
    void agregar()
    {
        if (!grabar())
            return;
        TEjercicioContab e;
        const int anio = QDate::currentDate().year();
        e.Periodo = QString::number(anio);
        e.FDesde = QDate(anio, 1, 1);
        e.FHasta = QDate(anio, 12, 31);
        m_filas << e;
        m_actual = int(m_filas.size()) - 1;
        m_editando = true;
        mostrar();
        m_periodo->setFocus();
    }

    // Writes the year being inserted or edited; true when there was none or it was written.
    bool grabar()
    {
        if (!m_editando || m_actual < 0)
            return true;
        TEjercicioContab& e = m_filas[m_actual];
        TEjercicioContab nuevo = e;
        nuevo.Periodo = m_periodo->currentText().trimmed();
        nuevo.FDesde = m_desde->date();
        nuevo.FHasta = m_hasta->date();
        nuevo.Estado = static_cast<quint8>(m_estado->currentData().toInt() == 45 ? 45 : 20);
        if (!GrabarEjercicioContab(nuevo))
            return false;
        e = nuevo;
        m_editando = false;
        habilitar();
        return true;
    }

    QList<TEjercicioContab> m_filas;
    int m_actual = -1;
    bool m_editando = false;
    QWidget* m_datos;
    QComboBox* m_periodo;
    QDateEdit* m_desde;
    QDateEdit* m_hasta;
    QComboBox* m_estado;
};

} // namespace

int AbrirContabDatos()
{
    const GuardaEnterComoTab enterComoTab(true);
    return EjecutarYLiberar(new TFrmContabDatos, [](int) {});
}

int AbrirContabEjerciciosABM()
{
    const GuardaEnterComoTab enterComoTab(true);
    return EjecutarYLiberar(new TFrmContabEjerciciosABM, [](int) {});
}
