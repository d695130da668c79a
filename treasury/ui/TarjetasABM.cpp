#include "TarjetasABM.h"

#include "DtModTarjetas.h"
#include "TablaSimpleABM.h"
#include "TablasSimples.h"
#include "qmkAppMessage.h"
#include "qmkMensajes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <algorithm>

namespace {

class TFrmTarjetasABM : public TFrmTablaSimpleABM {
public:
    TFrmTarjetasABM()
        : TFrmTablaSimpleABM(CreaModeloTarjetas(nullptr), QStringLiteral("Id_Tarjeta"), true,
            [this] { return IdUltimaAltaTablaSimple(modelo()); })
        , m_bancos(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmTarjetasABM"));
        setWindowTitle(QStringLiteral("Tarjetas ABM"));
        setBorradoFisico(true);
        AbrirEmpresasBanco(m_bancos);
        m_codigo = agregarCampo(QStringLiteral("Codigo"), QStringLiteral("CodigoTarjeta"), 10);
        agregarCampo(QStringLiteral("Nombre"), QStringLiteral("NombreTarjeta"), 40);
        agregarCheck(QStringLiteral("Activo"), QStringLiteral("Activo"));
        agregarCombo(QStringLiteral("Cta.Banco Acred"), QStringLiteral("Id_BcoAcred"), m_bancos, 0, 1);
        connect(m_codigo, &QLineEdit::textEdited, m_codigo, [this](const QString& t) {
            const int cursor = m_codigo->cursorPosition();
            m_codigo->setText(t.toUpper());
            m_codigo->setCursorPosition(cursor);
        });
        mostrarColumna(QStringLiteral("CodigoTarjeta"), QStringLiteral("Código"), 100);
        mostrarColumna(QStringLiteral("NombreTarjeta"), QStringLiteral("Nombre Tarjeta"), 220);
        mostrarColumnaSiNo(QStringLiteral("Activo"), QStringLiteral("Activo"), 60);
        botonNuevo()->setText(QStringLiteral("&Agrega"));
        botonAceptar()->setText(QStringLiteral("&Aceptar"));
        const struct {
            const char* texto;
            const char* ayuda;
            int paso;
        } movimientos[] = { { "|<", "Primera", -2 }, { "<", "Anterior", -1 }, { ">", "Siguiente", 1 },
            { ">|", "Última", 2 } };
        for (const auto& m : movimientos) {
            auto* b = new QPushButton(QString::fromLatin1(m.texto), this);
            b->setToolTip(QString::fromUtf8(m.ayuda));
            b->setFixedWidth(32);
            b->setAutoDefault(false);
            const int paso = m.paso;
            connect(b, &QPushButton::clicked, this, [this, paso] { mover(paso); });
            agregarBotonEdicion(b);
        }
        resize(560, 480);
    }

protected:
    void prepararGrabacion(int fila) override { PreparaTarjetaParaGrabar(modelo(), fila); }
    QString preguntaEliminar() const override
    {
        return QStringLiteral("Seguro de eliminar la tarjeta : ")
            + modelo()->record(filaModelo()).value(QStringLiteral("CodigoTarjeta")).toString().trimmed();
    }
    void alAgregarFila(int fila) override
    {
        modelo()->setData(modelo()->index(fila, modelo()->fieldIndex(QStringLiteral("Activo"))), true);
    }

private:
    void mover(int paso)
    {
        if (editando() || filas() == 0)
            return;
        const int actual = std::max(grilla()->currentIndex().row(), 0);
        int fila = paso == -2 ? 0 : paso == 2 ? filas() - 1 : actual + paso;
        fila = std::clamp(fila, 0, filas() - 1);
        grilla()->selectRow(fila);
    }

    QSqlQueryModel* m_bancos;
    QLineEdit* m_codigo;
};

} // namespace

int AbrirTarjetasABM()
{
    TFrmTarjetasABM form;
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
