#include "ContabPrincipal.h"

#include "Acciones.h"
#include "ContabAsientos.h"
#include "ContabAsientosMuestra.h"
#include "ContabPlanDeCuentasABM.h"
#include "DlgComun.h"
#include "DtMod.h"
#include "DtModContab.h"

#include <QGridLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class TFrmContabPrincipal : public QDialog {
public:
    TFrmContabPrincipal()
        : QDialog(PropietarioDialogo())
    {
        setObjectName(QStringLiteral("FrmContabPrincipal"));
        // The caption keeps the fiscal year the window was opened with; a firm without one is
        // told so now and by every action that needs one.
        CargarContabDatos();
        setWindowTitle(QStringLiteral("Módulo de Contabilidad - Ejercicio : ") + GetPeriodoEjercicio(GetIdEjercicioActivo()));
        auto* raiz = new QVBoxLayout(this);
        auto* menu = new QMenuBar(this);
        QMenu* datos = menu->addMenu(QStringLiteral("Datos"));
        datos->setObjectName(QStringLiteral("MnuDatos"));
        QAction* generales = datos->addAction(QStringLiteral("Datos Generales"));
        generales->setObjectName(QStringLiteral("MnuDatosGenerales"));
        QAction* plan = datos->addAction(QStringLiteral("Plan de Cuentas"));
        plan->setObjectName(QStringLiteral("MnuPlanDeCuentas"));
        datos->addSeparator();
        QAction* salirMenu = datos->addAction(QStringLiteral("&Salir"));
        raiz->setMenuBar(menu);

        auto* botones = new QGridLayout;
        int fila = 0;
        const auto boton = [&](const char* nombre, const QString& texto) {
            auto* b = new QPushButton(texto, this);
            b->setObjectName(QLatin1String(nombre));
            b->setAutoDefault(false);
            b->setMinimumSize(200, 44);
            botones->addWidget(b, fila / 2, fila % 2);
            ++fila;
            return b;
        };
        QPushButton* ingreso = boton("BtnIngresoAsientos", QStringLiteral("Ingreso de Asientos"));
        QPushButton* consulta = boton("BtnConsultaAsientos", QStringLiteral("Consulta de Asientos"));
        QPushButton* mayores = boton("BtnConsultaMayores", QStringLiteral("Consulta de Mayores"));
        QPushButton* sumas = boton("BtnSumasYSaldos", QStringLiteral("Sumas y Saldos"));
        QPushButton* migracion = boton("BtnMigracionAsientos", QStringLiteral("Migración de Asientos"));
        QPushButton* exportar = boton("BtnExportarAsientos", QStringLiteral("Exportar Asientos"));
        raiz->addLayout(botones);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        pie->addWidget(salir);
        raiz->addLayout(pie);

        // The export of entries is for the administrative database users only.
        exportar->setVisible(EsUsuarioTecnico());

        connect(ingreso, &QPushButton::clicked, this, [] {
            if (CargarEjercicioActivo()) {
                int id = 0;
                AbrirContabAsientos(id);
            }
        });
        connect(consulta, &QPushButton::clicked, this, [] {
            if (CargarEjercicioActivo()) {
                int id = 0;
                AbrirContabAsientosMuestra(id);
            }
        });
        connect(plan, &QAction::triggered, this, [] {
            if (CargarEjercicioActivo()) {
                int id = 0;
                AbrirContabPlanDeCuentasABM(id);
            }
        });
        // The screens registered by name: those of the ledgers, the trial balance, the automatic
        // entries, the export and the settings.
        const auto registrada = [this](QAbstractButton* b, QAction* a, const char* nombre, bool conEjercicio) {
            const QString n = QLatin1String(nombre);
            const bool hay = RegistroPantallas::Registrada(n);
            const auto abrir = [n, conEjercicio] {
                if (!conEjercicio || CargarEjercicioActivo())
                    RegistroPantallas::Abrir(n);
            };
            if (b) {
                b->setEnabled(hay);
                connect(b, &QAbstractButton::clicked, this, abrir);
            }
            if (a) {
                a->setEnabled(hay);
                connect(a, &QAction::triggered, this, abrir);
            }
        };
        registrada(mayores, nullptr, "AbrirContabMayoresMuestra", true);
        registrada(sumas, nullptr, "AbrirContabSumasYSaldosMuestra", false);
        registrada(migracion, nullptr, "AbrirContabAsientosAuto", true);
        registrada(exportar, nullptr, "ExportarAsientosBejerman", false);
        registrada(nullptr, generales, "AbrirContabDatos", false);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(salirMenu, &QAction::triggered, this, &QDialog::reject);
    }
};

} // namespace

void AbrirContabPrincipal()
{
    EjecutarYLiberar(new TFrmContabPrincipal, [](int) {});
}
