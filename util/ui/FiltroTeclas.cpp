#include "FiltroTeclas.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class ValidadorCaracteres : public QValidator {
public:
    ValidadorCaracteres(TCaracteresPermitidos permitidos, bool mayusculas, QObject* padre)
        : QValidator(padre)
        , m_permitidos(permitidos)
        , m_mayusculas(mayusculas || permitidos == TCaracteresPermitidos::DigitosYMayusculas)
    {
    }

    State validate(QString& texto, int&) const override
    {
        if (m_mayusculas)
            texto = texto.toUpper();
        for (const QChar c : texto)
            if (!permitido(c))
                return Invalid;
        return Acceptable;
    }

private:
    static bool letra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
    static bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

    bool permitido(QChar c) const
    {
        switch (m_permitidos) {
        case TCaracteresPermitidos::Digitos:
            return digito(c);
        case TCaracteresPermitidos::DigitosYMayusculas:
            return digito(c) || (c >= u'A' && c <= u'Z');
        case TCaracteresPermitidos::CodigoLegal:
            return digito(c) || letra(c) || c == u' ' || c == u'-' || c == u'.' || c == u'_';
        }
        return false;
    }

    TCaracteresPermitidos m_permitidos;
    bool m_mayusculas;
};

} // namespace

void FiltrarTeclas(QLineEdit* caja, TCaracteresPermitidos permitidos, bool mayusculas)
{
    caja->setValidator(new ValidadorCaracteres(permitidos, mayusculas, caja));
}
