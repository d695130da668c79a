#include "UsuariosABM.h"

#include "DlgComun.h"
#include "DtMod.h"
#include "PermisosUsuarios.h"
#include "Registros.h"
#include "Usuarios.h"
#include "UsuariosPerfiles.h"
#include "UsuariosPermisos.h"
#include "UsuariosPropiedades.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"
#include "qmkPermisos.h"
#include "qmkPsw.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kMaxInstancias = 255;
int g_instancias = 0;

class TFrmUsuariosABM final : public DialogoBase {
public:
    explicit TFrmUsuariosABM(bool editar)
        : DialogoBase(PropietarioDialogo(), false)
    {
        ++g_instancias;
        setObjectName(QStringLiteral("FrmUsuariosABM"));
        setWindowTitle(QStringLiteral("Usuarios"));
        m_modelo = new QSqlQueryModel(this);
        m_grilla = new QTableView;
        m_grilla->setObjectName(QStringLiteral("DBGrid"));
        m_grilla->verticalHeader()->hide();
        m_grilla->horizontalHeader()->setStretchLastSection(true);

        auto* fila = new QHBoxLayout;
        fila->addWidget(m_grilla, 1);
        if (editar) {
            auto* botones = new QVBoxLayout;
            const auto boton = [&](const QString& objeto, const QString& texto) {
                auto* b = new QPushButton(texto);
                b->setObjectName(objeto);
                botones->addWidget(b);
                return b;
            };
            auto* nuevo = boton(QStringLiteral("BtnNuevo"), QStringLiteral("&Nuevo"));
            auto* propiedades = boton(QStringLiteral("BtnPropiedades"), QStringLiteral("&Propiedades"));
            m_eliminar = boton(QStringLiteral("BtnEliminar"), QStringLiteral("&Eliminar"));
            m_eliminar->setToolTip(QStringLiteral("Eliminar Usuario"));
            auto* permisos = boton(QStringLiteral("BtnPermisos"), QStringLiteral("&Permisos"));
            auto* acciones = boton(QStringLiteral("BtnAcciones"), QStringLiteral("&Acciones"));
            auto* especiales
                = boton(QStringLiteral("BtnAccionesEspeciales"), QStringLiteral("&Acciones Especiales"));
            auto* supervisadas
                = boton(QStringLiteral("BtnAccionesSupervisadas"), QStringLiteral("&Acciones Supervisadas"));
            botones->addStretch();
            especiales->setVisible(TienePerfil(Conjunto256 { 1 }, false) || EsUsuarioTecnico());
            fila->addLayout(botones);

            connect(nuevo, &QPushButton::clicked, this, &TFrmUsuariosABM::nuevo);
            connect(propiedades, &QPushButton::clicked, this, [this] {
                if (const int id = idActual()) {
                    AbrirUsuariosPropiedades(id);
                    refrescar(id);
                }
            });
            connect(m_eliminar, &QPushButton::clicked, this, &TFrmUsuariosABM::eliminar);
            const auto porUsuario = [this](QPushButton* b, int (*abrir)(int)) {
                connect(b, &QPushButton::clicked, this, [this, abrir] {
                    if (const int id = idActual())
                        abrir(id);
                });
            };
            porUsuario(permisos, &AbrirUsuariosPermisos);
            porUsuario(acciones, &AbrirUsuariosActionsList);
            porUsuario(especiales, &AbrirUsuariosActionsListEspeciales);
            porUsuario(supervisadas, &AbrirActionsListSupervisadas);
        }
        m_cuerpo->addLayout(fila);
        m_cuerpo->addLayout(m_filaBotones);
        resize(editar ? 560 : 420, 420);
    }

    ~TFrmUsuariosABM() override
    {
        LiberarGrilla(m_grilla);
        --g_instancias;
    }

    bool abrir()
    {
        if (!AbrirListaUsuarios(m_modelo))
            return false;
        m_companion = RegistrarGrilla(m_grilla, false, m_modelo);
        const QSqlRecord r = m_modelo->record();
        for (int c = 0; c < r.count(); ++c) {
            const QString campo = r.fieldName(c);
            m_grilla->setColumnHidden(
                c, campo != QLatin1String("Usuario") && campo != QLatin1String("Perfil"));
        }
        m_grilla->setColumnWidth(r.indexOf(QStringLiteral("Usuario")), 200);
        connect(m_grilla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { alMoverse(); });
        if (m_modelo->rowCount() > 0)
            m_grilla->selectRow(0);
        alMoverse();
        return true;
    }

    int idActual() const { return registroActual().value(QStringLiteral("Id_Usuario")).toInt(); }

private:
    QSqlRecord registroActual() const
    {
        const QModelIndex i = m_grilla->currentIndex();
        if (!i.isValid())
            return QSqlRecord();
        int fila = i.row();
        if (m_companion && m_companion->proxy())
            fila = m_companion->proxy()->mapToSource(m_companion->proxy()->index(fila, 0)).row();
        return m_modelo->record(fila);
    }

    void alMoverse()
    {
        if (m_eliminar)
            m_eliminar->setEnabled(
                registroActual().value(QStringLiteral("Usuario")).toString() != QLatin1String("supervisor"));
    }

    void refrescar(int idUbicar)
    {
        AbrirListaUsuarios(m_modelo);
        for (int f = 0; f < m_grilla->model()->rowCount(); ++f) {
            m_grilla->selectRow(f);
            if (idActual() == idUbicar)
                break;
        }
        alMoverse();
    }

    void nuevo()
    {
        QString usuario;
        QString clave;
        if (AbrirQmkPsw(QStringLiteral("Ingrese nuevo Usuario"), true, usuario, clave, 60, 60) != mrOk)
            return;
        usuario = usuario.trimmed();
        if (usuario.isEmpty())
            return;
        if (ExisteUsuario(usuario)) {
            MsjInfo(QStringLiteral("Ya existe el Usuario ") + usuario);
            return;
        }
        int idPerfil = 0;
        if (ElegirPerfil(idPerfil) != mrOk || idPerfil == 0)
            return;
        TRUsuario r;
        r.Usuario = usuario;
        r.PassW = clave;
        r.IdPerfil = static_cast<quint8>(idPerfil);
        r.Estado = 20;
        if (!InsertaUsuario(r))
            return;
        SetPerfilUsuario(idPerfil, r.IdUsuario);
        refrescar(r.IdUsuario);
        AbrirUsuariosPropiedades(r.IdUsuario);
        refrescar(r.IdUsuario);
    }

    void eliminar()
    {
        const QSqlRecord r = registroActual();
        const int id = r.value(QStringLiteral("Id_Usuario")).toInt();
        if (id == 0)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar al usuario : ")
                + r.value(QStringLiteral("Usuario")).toString()))
            return;
        CambiaEstadoUsuario(id, false, 22);
        refrescar(0);
    }

    QSqlQueryModel* m_modelo;
    QTableView* m_grilla;
    TqmkDBGrids* m_companion = nullptr;
    QPushButton* m_eliminar = nullptr;
};

} // namespace

int AbrirUsuariosABM(bool editar, int& idUsuario)
{
    if (g_instancias >= kMaxInstancias) {
        MsjInfo(QStringLiteral("Usuarios, ya se encuentra abierto"));
        return mrCancel;
    }
    auto* f = new TFrmUsuariosABM(editar);
    if (!f->abrir()) {
        delete f;
        MsjError(QStringLiteral("No posee los Privilegios Administrativos para realizar esta función."));
        return mrCancel;
    }
    return EjecutarYLiberar(f, [&](int) { idUsuario = f->idActual(); });
}
