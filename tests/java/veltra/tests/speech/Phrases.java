package veltra.tests.speech;

/** The texts the scenarios speak; kept apart from SpeechScenario, which loads the library. */
final class Phrases {
    private Phrases() {
    }

    /** About four seconds at the normal rate. */
    static final String LONG = "The quick brown fox jumps over the lazy dog, then runs far away into the dark forest.";
    /** About two seconds at the normal rate. */
    static final String SHORT = "Second phrase, spoken to the end.";
    /** Texts whose UTF-16 units the voice must receive as they are: pairs, a lone surrogate, markup. */
    static final String[] UNIT_TEXTS = {"a\uD83D\uDE00b", "\uD834\uDD1E", "x\uD800y", "<b>&amp;</b>"};
    /** Texts with U+0000 inside, and what the voice must be given for each: every NUL spoken as a space. */
    static final String[][] NUL_TEXTS = {
        {"Member\u0000selected", "Member selected"}, {"\u0000", " "}, {"Loan\u0000", "Loan "}, {"a\u0000\u0000b", "a  b"},
    };
}
