#include "UsuariosPermisos.h"

#include "DlgComun.h"
#include "Linea.h"
#include "PermisosUsuarios.h"
#include "Registros.h"
#include "Usuarios.h"
#include "UsuariosABM.h"
#include "qmkMensajes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace {

struct TTextosGrant {
    const char* objeto;
    const char* caption; // followed by the user's name
    const char* grupoCatalogo;
    const char* columnaCatalogo;
    const char* grupoUsuario; // nullptr: the caption
    const char* columnaUsuario;
    const char* yaAsignado;
    const char* quitarTodos; // followed by the name in quotation marks and "."
    const char* copiar; // nullptr: no add-all and no copy
};

const TTextosGrant& textos(TTipoGrant tipo)
{
    static const TTextosGrant t[] = {
        { "FrmUsuariosPermisos", "Permisos para ", "Permisos", "Permisos Disponibles", "Permisos del Usuario",
            "Permisos", "El Permiso ya se encuentra asignado.", "Esta seguro de quitar todos los permisos a ",
            "&Copiar Permisos de otro Usuario" },
        { "FrmUsuariosActionsList", "Acciones para ", "Actions Especiales Globales", "Acciones",
            "Actions Especiales del Usuario", "Acciones del Usuario", "La Accion ya se encuentra asignado.",
            "Esta seguro de quitar todas las Acciones a ", "&Copiar Acciones de otro Usuario" },
        { "FrmUsuariosActionsListEspeciales", "Acciones especiales para ", "Permisos especiales", "Acciones",
            "Permisos especiales del Usuario", "Acciones del Usuario", "La Accion ya se encuentra asignado.",
            "Esta seguro de quitar todas las Acciones Epeciales a ", "&Copiar Acciones de otro Usuario" },
        { "FrmActionsListSupervisadas", "Acciones a supervisar por ", "Actions a supervisar", "Acciones",
            nullptr, "Acciones del Usuario", "La Accion ya se encuentra asignado.",
            "Esta seguro de quitar todas las Acciones a Supervisar de ", nullptr },
    };
    return t[static_cast<int>(tipo)];
}

QTableView* nuevaGrilla(const QString& nombre, QAbstractItemView::SelectionMode modo)
{
    auto* g = new QTableView;
    g->setObjectName(nombre);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(modo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

class TFrmGrantsUsuario final : public QDialog {
public:
    TFrmGrantsUsuario(TTipoGrant tipo, int idUsuario)
        : QDialog(PropietarioDialogo())
        , m_tipo(tipo)
        , IdUsr(idUsuario)
    {
        LeerUsuario(IdUsr, RUsuario);
        const TTextosGrant& t = textos(tipo);
        setObjectName(QString::fromLatin1(t.objeto));
        const QString caption = QString::fromUtf8(t.caption) + RUsuario.Usuario;
        setWindowTitle(caption);

        m_catalogo = new QSqlQueryModel(this);
        m_grants = new QSqlQueryModel(this);
        const bool variasFilas = tipo != TTipoGrant::Permisos;

        auto* grupoCat = new QGroupBox(QString::fromUtf8(t.grupoCatalogo));
        m_busCatalogo = new QLineEdit;
        m_busCatalogo->setObjectName(QStringLiteral("EdtBuscarCatalogo"));
        m_grillaCat = nuevaGrilla(QStringLiteral("DBGridCatalogo"),
            variasFilas ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        m_grillaCat->setModel(m_catalogo);
        auto* lc = new QVBoxLayout(grupoCat);
        lc->addWidget(m_busCatalogo);
        lc->addWidget(m_grillaCat);

        auto* grupoUsr = new QGroupBox(t.grupoUsuario ? QString::fromUtf8(t.grupoUsuario) : caption);
        m_busUsuario = new QLineEdit;
        m_busUsuario->setObjectName(QStringLiteral("EdtBuscarUsuario"));
        m_grillaUsr = nuevaGrilla(QStringLiteral("DBGridUsuario"),
            variasFilas ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        m_grillaUsr->setModel(m_grants);
        m_grillaUsr->installEventFilter(this);
        auto* lu = new QVBoxLayout(grupoUsr);
        lu->addWidget(m_busUsuario);
        lu->addWidget(m_grillaUsr);

        m_agregar = new QPushButton(QStringLiteral("Agregar"));
        m_agregarTodos = new QPushButton(QStringLiteral("Agregar Todos"));
        m_quitar = new QPushButton(QStringLiteral("&Quitar Permiso"));
        m_quitarTodos = new QPushButton(QStringLiteral("&Quitar Todos"));
        m_copiar = new QPushButton(t.copiar ? QString::fromUtf8(t.copiar) : QString());
        m_agregarTodos->setVisible(t.copiar != nullptr);
        m_copiar->setVisible(t.copiar != nullptr);
        auto* centro = new QVBoxLayout;
        centro->addStretch();
        for (QPushButton* b : { m_agregar, m_agregarTodos, m_quitar, m_quitarTodos, m_copiar })
            centro->addWidget(b);
        centro->addStretch();

        auto* salir = new QPushButton(QStringLiteral("&Salir"));
        salir->setObjectName(QStringLiteral("BtnSalir"));
        connect(salir, &QPushButton::clicked, this, &QDialog::accept);

        auto* filas = new QHBoxLayout;
        filas->addWidget(grupoCat, 1);
        filas->addLayout(centro);
        filas->addWidget(grupoUsr, 1);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(salir);
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addLayout(filas);
        cuerpo->addLayout(pie);

        connect(m_busCatalogo, &QLineEdit::returnPressed, this, &TFrmGrantsUsuario::abrirCatalogo);
        connect(m_busUsuario, &QLineEdit::returnPressed, this, &TFrmGrantsUsuario::abrirGrants);
        connect(m_agregar, &QPushButton::clicked, this, &TFrmGrantsUsuario::agregar);
        connect(m_agregarTodos, &QPushButton::clicked, this, &TFrmGrantsUsuario::agregarTodos);
        connect(m_quitar, &QPushButton::clicked, this, &TFrmGrantsUsuario::quitar);
        connect(m_quitarTodos, &QPushButton::clicked, this, &TFrmGrantsUsuario::quitarTodos);
        connect(m_copiar, &QPushButton::clicked, this, &TFrmGrantsUsuario::copiar);
        connect(m_grillaUsr, &QTableView::doubleClicked, this, &TFrmGrantsUsuario::dobleClic);

        abrirCatalogo();
        abrirGrants();
        resize(900, 520);
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_Escape) {
            accept();
            return;
        }
        // Enter belongs to the search boxes, never to a default button.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            return;
        QDialog::keyPressEvent(evento);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == m_grillaUsr && evento->type() == QEvent::KeyPress && m_tipo != TTipoGrant::Permisos
            && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
            quitar();
            return true;
        }
        return QDialog::eventFilter(objeto, evento);
    }

private:
    void abrirCatalogo()
    {
        AbrirCatalogoGrant(m_catalogo, m_tipo, m_busCatalogo->text());
        m_catalogo->setHeaderData(1, Qt::Horizontal, QString::fromUtf8(textos(m_tipo).columnaCatalogo));
        m_grillaCat->hideColumn(0);
    }

    void abrirGrants()
    {
        AbrirGrantsUsuario(m_grants, m_tipo, IdUsr, m_busUsuario->text());
        m_grants->setHeaderData(2, Qt::Horizontal, QString::fromUtf8(textos(m_tipo).columnaUsuario));
        m_grillaUsr->hideColumn(0);
        m_grillaUsr->hideColumn(1);
        m_grillaUsr->horizontalHeader()->setStretchLastSection(false);
        if (m_grants->columnCount() > 3) {
            m_grillaUsr->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
            m_grillaUsr->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
        }
        const bool hay = m_grants->rowCount() > 0;
        m_quitar->setEnabled(hay);
        m_quitarTodos->setEnabled(hay);
    }

    QList<int> filasElegidas(QTableView* grilla) const
    {
        QList<int> filas;
        if (m_tipo == TTipoGrant::Permisos) {
            if (grilla->currentIndex().isValid())
                filas << grilla->currentIndex().row();
            return filas;
        }
        for (const QModelIndex& i : grilla->selectionModel()->selectedRows())
            filas << i.row();
        std::sort(filas.begin(), filas.end());
        return filas;
    }

    void agregar()
    {
        const QList<int> filas = filasElegidas(m_grillaCat);
        if (filas.isEmpty())
            return;
        QList<int> ids;
        QStringList nombres;
        for (int f : filas) {
            const QSqlRecord r = m_catalogo->record(f);
            ids << r.value(QStringLiteral("Id")).toInt();
            nombres << r.value(QStringLiteral("Nombre")).toString();
        }
        if (filas.size() == 1 && UsuarioTieneGrant(m_tipo, IdUsr, ids.first(), nombres.first())) {
            MsjInfo(QString::fromUtf8(textos(m_tipo).yaAsignado));
            return;
        }
        AgregarGrants(m_tipo, IdUsr, ids, nombres);
        abrirGrants();
    }

    void agregarTodos()
    {
        AgregarTodosGrants(m_tipo, IdUsr, m_busCatalogo->text());
        abrirGrants();
    }

    void quitar()
    {
        const QList<int> filas = filasElegidas(m_grillaUsr);
        if (filas.isEmpty())
            return;
        if (filas.size() > 1 && !ConfirmaSiNo(QStringLiteral("Seguro de quitar las Acciones seleccionadas?")))
            return;
        QList<int> claves;
        for (int f : filas)
            claves << m_grants->record(f).value(QStringLiteral("Clave")).toInt();
        QuitarGrants(m_tipo, IdUsr, claves);
        m_grillaUsr->clearSelection();
        abrirGrants();
    }

    void quitarTodos()
    {
        if (!ConfirmaSiNo(QString::fromUtf8(textos(m_tipo).quitarTodos) + u'"' + RUsuario.Usuario
                + QStringLiteral("\".")))
            return;
        QuitarTodosGrants(m_tipo, IdUsr);
        abrirGrants();
    }

    void copiar()
    {
        int idOtro = 0;
        if (AbrirUsuariosABM(false, idOtro) != mrOk || idOtro == 0)
            return;
        CopiarGrants(m_tipo, IdUsr, idOtro);
        abrirGrants();
    }

    void dobleClic(const QModelIndex& indice)
    {
        if (!indice.isValid())
            return;
        const QSqlRecord r = m_grants->record(indice.row());
        const int clave = r.value(QStringLiteral("Clave")).toInt();
        if (m_tipo == TTipoGrant::Permisos) {
            QString valor = r.value(QStringLiteral("Valor")).toString();
            if (AbrirLinea(
                    QStringLiteral("Valor para \"") + r.value(QStringLiteral("Nombre")).toString() + u'"',
                    valor, false)
                != mrOk)
                return;
            SetValorPermiso(IdUsr, clave, valor);
        } else {
            CambiarActivoGrant(m_tipo, IdUsr, clave);
        }
        abrirGrants();
        m_grillaUsr->selectRow(std::min(indice.row(), m_grants->rowCount() - 1));
    }

    TTipoGrant m_tipo;
    int IdUsr;
    TRUsuario RUsuario;
    QSqlQueryModel* m_catalogo;
    QSqlQueryModel* m_grants;
    QLineEdit* m_busCatalogo;
    QLineEdit* m_busUsuario;
    QTableView* m_grillaCat;
    QTableView* m_grillaUsr;
    QPushButton* m_agregar;
    QPushButton* m_agregarTodos;
    QPushButton* m_quitar;
    QPushButton* m_quitarTodos;
    QPushButton* m_copiar;
};

int abrir(TTipoGrant tipo, int idUsuario)
{
    if (idUsuario == 0)
        return mrCancel;
    return EjecutarYLiberar(new TFrmGrantsUsuario(tipo, idUsuario), [](int) {});
}

} // namespace

int AbrirUsuariosPermisos(int idUsuario)
{
    return abrir(TTipoGrant::Permisos, idUsuario);
}

int AbrirUsuariosActionsList(int idUsuario)
{
    return abrir(TTipoGrant::ALists, idUsuario);
}

int AbrirUsuariosActionsListEspeciales(int idUsuario)
{
    return abrir(TTipoGrant::AListsEspeciales, idUsuario);
}

int AbrirActionsListSupervisadas(int idUsuario)
{
    return abrir(TTipoGrant::AListsSupervisadas, idUsuario);
}
