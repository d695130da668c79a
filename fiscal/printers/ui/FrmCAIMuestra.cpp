#include "FrmCAIMuestra.h"

#include "ConsultaSQL.h"
#include "DtModCAI.h"
#include "DtMod.h"
#include "qmkDBGrid.h"
#include "qmkMensajes.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

namespace {

class TFrmCAIMuestra : public QDialog {
public:
    TFrmCAIMuestra()
        : m_grilla(new QTableView(this))
        , m_modelo(new QSqlQueryModel(this))
    {
        setObjectName(QStringLiteral("FrmCAIMuestra"));
        setWindowTitle(QStringLiteral("Comprobantes con CAI a vencer"));
        m_grilla->setObjectName(QStringLiteral("GrdCAIs"));
        auto* titulo = new QLabel(QStringLiteral("Advertencia..."), this);
        titulo->setObjectName(QStringLiteral("LblTitulo"));
        QFont f = titulo->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.3);
        titulo->setFont(f);
        auto* linea = new QLabel(
            QStringLiteral("Verifique el vencimento o Numero de los siguientes tipos de comprobantes."), this);
        linea->setObjectName(QStringLiteral("LblLinea"));
        auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("BtnSalir"));
        salir->setAutoDefault(false);
        connect(salir, &QPushButton::clicked, this, [this] { done(mrOk); });

        auto* abajo = new QHBoxLayout;
        abajo->addStretch(1);
        abajo->addWidget(salir);
        auto* principal = new QVBoxLayout(this);
        principal->addWidget(titulo);
        principal->addWidget(linea);
        principal->addWidget(m_grilla, 1);
        principal->addLayout(abajo);
        resize(720, 320);
    }

    ~TFrmCAIMuestra() override { LiberarGrilla(m_grilla); }

    // False when the list could not be read.
    bool abrir(quint8 dias, const QString& ptosVta)
    {
        if (!AbrirCAIsAVencer(m_modelo, dias, ptosVta))
            return false;
        const char* titulos[] = { "Pto.Vta.", "Comprobante", "Nro.CAI", "Vence", "Nro.Hasta", "Ult.Nro. en Sistema" };
        for (int c = 0; c < int(std::size(titulos)); ++c)
            m_modelo->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titulos[c]));
        RegistrarGrilla(m_grilla, false, m_modelo);
        m_grilla->resizeColumnsToContents();
        m_grilla->horizontalHeader()->setStretchLastSection(true);
        return true;
    }

    int filas() const { return m_modelo->rowCount(); }

    // The rows as one text, to tell one list from another.
    QString contenido() const
    {
        QStringList r;
        for (int f = 0; f < m_modelo->rowCount(); ++f)
            for (int c = 0; c < m_modelo->columnCount(); ++c)
                r << m_modelo->index(f, c).data().toString();
        return r.join(u'\t');
    }

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (evento->key() == Qt::Key_F2) {
            done(mrOk);
            return;
        }
        QDialog::keyPressEvent(evento);
    }

private:
    QTableView* m_grilla;
    QSqlQueryModel* m_modelo;
};

} // namespace

int ChequearVencimientoCAI(quint8 dias)
{
    // The main window becomes active before a firm is open too: then there is nothing to check.
    if (!HayConexionPrograma() || GetIdEntidadActiva() <= 0)
        return 0;
    const QString ptosVta = PtosVtaControlCAI();
    if (ptosVta.isEmpty())
        return 0;
    TFrmCAIMuestra frm;
    if (!frm.abrir(dias, ptosVta) || frm.filas() == 0)
        return 0;
    // The main window becomes active again as soon as this window closes; the same list is not
    // shown twice in a run, or the user could never get past it.
    static QString s_mostrada;
    const QString lista = QString::number(GetIdEntidadActiva()) + u'\n' + frm.contenido();
    if (lista == s_mostrada)
        return 0;
    s_mostrada = lista;
    return frm.exec();
}
