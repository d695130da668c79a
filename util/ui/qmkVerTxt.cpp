#include "qmkVerTxt.h"

#include "Cp1252.h"
#include "Linea.h"
#include "qmkMensajes.h"
#include "qmkString.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

class TFrmVerTXT : public QDialog {
public:
    TFrmVerTXT()
    {
        setWindowTitle(QStringLiteral("Archivo"));
        cxRichEdit = new QPlainTextEdit(this);
        cxRichEdit->setObjectName(QStringLiteral("cxRichEdit"));
        cxRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
        cxRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        cxRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        JvXPBtnBuscar = new QPushButton(QStringLiteral("&Buscar"), this);
        JvXPBtnBuscar->setObjectName(QStringLiteral("JvXPBtnBuscar"));
        JvXPBtnSave = new QPushButton(QStringLiteral("&Guardar"), this);
        JvXPBtnSave->setObjectName(QStringLiteral("JvXPBtnSave"));
        cxBtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
        cxBtnSalir->setObjectName(QStringLiteral("cxBtnSalir"));
        QFont negrita = cxBtnSalir->font();
        negrita.setBold(true);
        cxBtnSalir->setFont(negrita);
        for (QPushButton* b : { JvXPBtnBuscar, JvXPBtnSave, cxBtnSalir })
            b->setAutoDefault(false);
        auto* botones = new QHBoxLayout;
        botones->addWidget(JvXPBtnBuscar);
        botones->addWidget(JvXPBtnSave);
        botones->addStretch();
        botones->addWidget(cxBtnSalir);
        auto* cuerpo = new QVBoxLayout(this);
        cuerpo->addWidget(cxRichEdit);
        cuerpo->addLayout(botones);
        connect(JvXPBtnBuscar, &QPushButton::clicked, this, &TFrmVerTXT::buscar);
        connect(JvXPBtnSave, &QPushButton::clicked, this, &TFrmVerTXT::guardar);
        connect(cxBtnSalir, &QPushButton::clicked, this, &QDialog::reject);
    }

    QPlainTextEdit* cxRichEdit;
    QPushButton* JvXPBtnBuscar;
    QPushButton* JvXPBtnSave;
    QPushButton* cxBtnSalir;
    QString TextoABuscar;

private:
    void buscar()
    {
        QString buscado = TextoABuscar;
        if (AbrirLinea(QStringLiteral("Buscar Texto"), buscado, false) == mrOk) {
            const QString clave = MayusculasAcentos(buscado);
            bool encontrado = false;
            for (QTextBlock b = cxRichEdit->document()->begin(); b.isValid() && !encontrado; b = b.next())
                encontrado = MayusculasAcentos(b.text()).contains(clave);
            if (!encontrado)
                MsjInfo(QStringLiteral("No encontré \"") + buscado + QLatin1Char('"'));
        }
        cxRichEdit->setFocus();
    }

    void guardar()
    {
        QFileDialog dlg(this, QStringLiteral("Guardar Archivo de Texto"), QString(),
            QStringLiteral("Archivo de Texto (*.txt)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("txt"));
        // The existing file is replaced without a question, as it always was.
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return;
        const QString archivo = dlg.selectedFiles().constFirst();
        if (QFile::exists(archivo) && !QFile::remove(archivo)) {
            MsjError(QStringLiteral("No se pudo reemplazar el archivo ") + archivo);
            return;
        }
        QFile f(archivo);
        QString texto = cxRichEdit->toPlainText().replace(u'\n', QLatin1String("\r\n"));
        if (!texto.isEmpty())
            texto += QLatin1String("\r\n");
        if (!f.open(QIODevice::WriteOnly) || f.write(ACp1252(texto)) < 0 || !f.flush())
            MsjError(QStringLiteral("No se pudo grabar el archivo ") + archivo);
    }
};

} // namespace

void AbrirQmkVerTxt(const QString& titulo, QString& texto)
{
    auto* f = new TFrmVerTXT;
    f->setWindowTitle(titulo);
    f->cxRichEdit->setPlainText(
        QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'));
    f->setWindowState(Qt::WindowMaximized);
    f->cxRichEdit->setFocus();
    f->exec();
    texto = f->cxRichEdit->toPlainText().replace(u'\n', QLatin1String("\r\n"));
    delete f;
}
