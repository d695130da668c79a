#include "FrmConexionesABM.h"

#include "ArchivoConexiones.h"
#include "ZtWinReg.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A slot that takes none of the signal's arguments, with errors going to the application handler.
template <class F> auto sinArgumentos(F f)
{
    return [f]() { EjecutaProtegido(f); };
}

// What the server box shows while a profile's server is kept out of sight.
QString textoServidorOculto()
{
    return TZTWinReg::Organizacion + QStringLiteral(" CloudServer");
}

class TFrmConexionesABM : public QDialog {
public:
    TFrmConexionesABM()
        : m_archivo(QStringLiteral("ConexionesABM.ArchivoConexiones"))
    {
        setObjectName(QStringLiteral("FrmConexionesABM"));
        setWindowTitle(QStringLiteral("Administrar Conexiones"));

        m_grilla = new QTableWidget(0, 1, this);
        m_grilla->setObjectName(QStringLiteral("GrillaConexiones"));
        m_grilla->setHorizontalHeaderLabels({ QStringLiteral("Conexiones") });
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        m_grilla->verticalHeader()->hide();
        m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);

        JvXPBtnNuevo = boton(QStringLiteral("JvXPBtnNuevo"), QStringLiteral("&Nuevo"));
        JvXPBtnEdita = boton(QStringLiteral("JvXPBtnEdita"), QStringLiteral("&Edita"));
        JvXPBtnBorra = boton(QStringLiteral("JvXPBtnBorra"), QStringLiteral("&Elimina"));
        JvXPBtnTest = boton(QStringLiteral("JvXPBtnTest"), QStringLiteral("&Test"));
        JvXPBtnTest->hide();
        auto* acciones = new QVBoxLayout;
        for (QPushButton* b : { JvXPBtnNuevo, JvXPBtnEdita, JvXPBtnBorra, JvXPBtnTest })
            acciones->addWidget(b);
        acciones->addStretch();

        m_panel = new QTabWidget(this);
        m_panel->setObjectName(QStringLiteral("PanelEdicion"));
        auto* pagina = new QWidget(m_panel);
        auto* campos = new QFormLayout(pagina);
        cxEditConexion = edit(QStringLiteral("cxEditConexion"), 80);
        cxEditServer = edit(QStringLiteral("cxEditServer"), 200);
        cxEditPort = edit(QStringLiteral("cxEditPort"), 5);
        cxEditPort->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cxEditPort));
        cxEditDB = edit(QStringLiteral("cxEditDB"), 50);
        m_lblServer = new QLabel(QStringLiteral("Servidor :"), pagina);
        m_lblPort = new QLabel(QStringLiteral("Puerto :"), pagina);
        campos->addRow(QStringLiteral("Conexión :"), cxEditConexion);
        campos->addRow(m_lblServer, cxEditServer);
        campos->addRow(m_lblPort, cxEditPort);
        campos->addRow(QStringLiteral("Base de Datos :"), cxEditDB);
        m_guardar = new QToolButton(pagina);
        m_guardar->setObjectName(QStringLiteral("BtnGuardar"));
        m_guardar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        m_cancelarEdicion = new QToolButton(pagina);
        m_cancelarEdicion->setObjectName(QStringLiteral("BtnCancelarEdicion"));
        m_cancelarEdicion->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        auto* filaEdicion = new QHBoxLayout;
        filaEdicion->addStretch();
        filaEdicion->addWidget(m_guardar);
        filaEdicion->addWidget(m_cancelarEdicion);
        campos->addRow(filaEdicion);
        m_panel->addTab(pagina, QStringLiteral("Conexión"));

        JvXPBtnOk = boton(QStringLiteral("JvXPBtnOk"), QStringLiteral("&Aceptar"));
        BitBtnXPCancelar = boton(QStringLiteral("BitBtnXPCancelar"), QStringLiteral("&Cancelar"));
        JvXPBtnOk->setAutoDefault(false);
        BitBtnXPCancelar->setAutoDefault(false);
        auto* pie = new QHBoxLayout;
        pie->addStretch();
        pie->addWidget(JvXPBtnOk);
        pie->addWidget(BitBtnXPCancelar);

        auto* arriba = new QHBoxLayout;
        arriba->addWidget(m_grilla, 1);
        arriba->addLayout(acciones);
        auto* todo = new QVBoxLayout(this);
        todo->addLayout(arriba, 1);
        todo->addWidget(m_panel);
        todo->addLayout(pie);
        resize(460, 420);

        connect(JvXPBtnNuevo, &QPushButton::clicked, this, sinArgumentos([this] { nuevo(); }));
        connect(JvXPBtnEdita, &QPushButton::clicked, this, sinArgumentos([this] { edita(); }));
        connect(JvXPBtnBorra, &QPushButton::clicked, this, sinArgumentos([this] { elimina(); }));
        connect(m_guardar, &QToolButton::clicked, this, sinArgumentos([this] { guardar(); }));
        connect(m_cancelarEdicion, &QToolButton::clicked, this, sinArgumentos([this] { cancelarEdicion(); }));
        connect(JvXPBtnOk, &QPushButton::clicked, this, sinArgumentos([this] { aceptar(); }));
        connect(BitBtnXPCancelar, &QPushButton::clicked, this, [this] { QDialog::reject(); });
        connect(m_grilla, &QTableWidget::cellDoubleClicked, this, sinArgumentos([this] { aceptar(); }));
        connect(m_grilla, &QTableWidget::currentCellChanged, this, [this] { alMoverse(); });
        connect(cxEditConexion, &QLineEdit::editingFinished, this,
            [this] { cxEditConexion->setText(PrimeraMayuscula(cxEditConexion->text())); });
        connect(cxEditDB, &QLineEdit::editingFinished, this,
            [this] { cxEditDB->setText(PrimeraMayuscula(cxEditDB->text())); });
        auto* verServidor = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F7), this);
        connect(verServidor, &QShortcut::activated, this, [this] { mostrarServidor(true, seleccionada()); });
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
        connect(f2, &QShortcut::activated, this, sinArgumentos([this] { aceptar(); }));
    }

    bool abrir()
    {
        if (!m_archivo.AbreArchivoConexiones())
            return false;
        recargar(0);
        // A workstation's first profile is where its server and port are typed.
        if (m_conexiones.isEmpty())
            mostrarServidor(true, TRConexion());
        habilitarEdicion(false);
        return true;
    }

    int idSeleccionada() const { return seleccionada().Id_Conexion; }

    QLineEdit* cxEditConexion;
    QLineEdit* cxEditServer;
    QLineEdit* cxEditPort;
    QLineEdit* cxEditDB;
    QPushButton* JvXPBtnNuevo;
    QPushButton* JvXPBtnEdita;
    QPushButton* JvXPBtnBorra;
    QPushButton* JvXPBtnTest;
    QPushButton* JvXPBtnOk;
    QPushButton* BitBtnXPCancelar;

protected:
    // Esc abandons an edit under way before it closes the editor.
    void reject() override
    {
        if (m_editando) {
            cancelarEdicion();
            return;
        }
        QDialog::reject();
    }

    void keyPressEvent(QKeyEvent* evento) override
    {
        // Enter belongs to Enter-as-Tab here, never to a default button.
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
            evento->accept();
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    QPushButton* boton(const QString& nombre, const QString& texto)
    {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        return b;
    }

    QLineEdit* edit(const QString& nombre, int largo)
    {
        auto* e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setMaxLength(largo);
        return e;
    }

    TRConexion seleccionada() const
    {
        const int fila = m_grilla->currentRow();
        return fila >= 0 && fila < m_conexiones.size() ? m_conexiones.at(fila) : TRConexion();
    }

    void recargar(int idSeleccionar)
    {
        m_conexiones = m_archivo.Conexiones(false);
        const QSignalBlocker bloqueo(m_grilla);
        m_grilla->clearContents();
        if (m_conexiones.isEmpty()) {
            m_grilla->setRowCount(1);
            auto* vacio = new QTableWidgetItem(QStringLiteral("Sin conexiones"));
            vacio->setFlags(Qt::NoItemFlags);
            m_grilla->setItem(0, 0, vacio);
        } else {
            m_grilla->setRowCount(int(m_conexiones.size()));
            int fila = 0;
            for (int i = 0; i < m_conexiones.size(); ++i) {
                m_grilla->setItem(i, 0, new QTableWidgetItem(m_conexiones.at(i).Conexion));
                if (m_conexiones.at(i).Id_Conexion == idSeleccionar)
                    fila = i;
            }
            m_grilla->setCurrentCell(fila, 0);
        }
        alMoverse();
    }

    void alMoverse()
    {
        const bool hay = !m_conexiones.isEmpty();
        for (QPushButton* b : { JvXPBtnEdita, JvXPBtnBorra, JvXPBtnTest, JvXPBtnOk })
            b->setEnabled(hay);
        mostrarServidor(false, TRConexion());
        if (!m_editando) {
            const TRConexion c = seleccionada();
            cxEditConexion->setText(c.Conexion);
            cxEditDB->setText(c.DB);
        }
    }

    void mostrarServidor(bool visible, const TRConexion& c)
    {
        m_servidorVisible = visible;
        m_lblServer->setEnabled(visible);
        cxEditServer->setEnabled(visible);
        m_lblPort->setVisible(visible);
        cxEditPort->setVisible(visible);
        cxEditPort->setEnabled(visible);
        cxEditServer->setText(visible ? c.Server : textoServidorOculto());
        if (visible)
            cxEditPort->setText(c.Port);
    }

    void habilitarEdicion(bool editando)
    {
        m_editando = editando;
        m_panel->setEnabled(editando);
        m_grilla->setEnabled(!editando);
        JvXPBtnNuevo->setEnabled(!editando);
        // Accepting during an edit saves it first.
        JvXPBtnOk->setEnabled(editando || !m_conexiones.isEmpty());
        if (editando) {
            JvXPBtnEdita->setEnabled(false);
            JvXPBtnBorra->setEnabled(false);
        } else {
            JvXPBtnEdita->setEnabled(!m_conexiones.isEmpty());
            JvXPBtnBorra->setEnabled(!m_conexiones.isEmpty());
        }
    }

    void nuevo()
    {
        m_fila = TRConexion();
        m_fila.Server = ZtWinReg ? ZtWinReg->WRegGetDefServer() : QString();
        const QString puerto = ZtWinReg ? ZtWinReg->WRegGetDefPort() : QString();
        m_fila.Port = puerto == QStringLiteral("0") ? QString() : puerto;
        m_nuevo = true;
        cxEditConexion->clear();
        cxEditDB->clear();
        habilitarEdicion(true);
        cxEditConexion->setFocus();
    }

    void edita()
    {
        if (m_conexiones.isEmpty())
            return;
        m_fila = seleccionada();
        m_nuevo = false;
        cxEditConexion->setText(m_fila.Conexion);
        cxEditDB->setText(m_fila.DB);
        habilitarEdicion(true);
        cxEditConexion->setFocus();
    }

    // The row as the boxes leave it. While the server and port boxes are out of sight the row keeps
    // the server and port it had (the defaults for a new one), never the text shown in their place.
    TRConexion filaEditada() const
    {
        TRConexion c = m_fila;
        c.Conexion = PrimeraMayuscula(cxEditConexion->text().trimmed());
        c.DB = PrimeraMayuscula(cxEditDB->text().trimmed());
        if (m_servidorVisible) {
            c.Server = cxEditServer->text().trimmed();
            c.Port = cxEditPort->text().trimmed();
        }
        return c;
    }

    bool modificada() const
    {
        if (m_nuevo)
            return true;
        const TRConexion c = filaEditada();
        return c.Conexion != m_fila.Conexion || c.DB != m_fila.DB || c.Server != m_fila.Server
            || c.Port != m_fila.Port;
    }

    bool guardar()
    {
        if (!m_editando || !modificada())
            return true;
        if (m_servidorVisible && cxEditServer->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar un servidor"));
            cxEditServer->setFocus();
            return false;
        }
        if (cxEditDB->text().trimmed().isEmpty()) {
            MsjInfo(QStringLiteral("Debe especificar una base de Datos."));
            cxEditDB->setFocus();
            return false;
        }
        const TRConexion c = filaEditada();
        int id = c.Id_Conexion;
        if (m_nuevo) {
            id = m_archivo.AgregarConexion(c);
            if (id == 0)
                return false;
        } else if (!m_archivo.GuardarConexion(c)) {
            return false;
        }
        m_nuevo = false;
        habilitarEdicion(false);
        recargar(id);
        return true;
    }

    void cancelarEdicion()
    {
        m_nuevo = false;
        habilitarEdicion(false);
        recargar(m_fila.Id_Conexion ? m_fila.Id_Conexion : idSeleccionada());
    }

    void elimina()
    {
        const TRConexion c = seleccionada();
        if (c.Id_Conexion == 0)
            return;
        if (!ConfirmaSiNo(QStringLiteral("Seguro de eliminar la Conexión  \"%1\" ?").arg(c.Conexion)))
            return;
        m_archivo.EliminarConexion(c.Id_Conexion);
        recargar(0);
        habilitarEdicion(false);
        JvXPBtnOk->setEnabled(true);
    }

    void aceptar()
    {
        if (!guardar())
            return;
        accept();
    }

    TArchivoConexiones m_archivo;
    QList<TRConexion> m_conexiones;
    TRConexion m_fila;
    QTableWidget* m_grilla;
    QTabWidget* m_panel;
    QLabel* m_lblServer;
    QLabel* m_lblPort;
    QToolButton* m_guardar;
    QToolButton* m_cancelarEdicion;
    bool m_editando = false;
    bool m_nuevo = false;
    bool m_servidorVisible = false;
};

} // namespace

int AbrirConexionesABM(int& idConexion)
{
    GuardaEnterComoTab enterComoTab(true);
    auto* editor = new TFrmConexionesABM;
    if (!editor->abrir()) {
        delete editor;
        return mrCancel;
    }
    const int resultado = editor->exec() == QDialog::Accepted ? mrOk : mrCancel;
    if (resultado == mrOk)
        idConexion = editor->idSeleccionada();
    delete editor;
    return resultado;
}
